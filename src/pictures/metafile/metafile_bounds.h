#pragma once

#include "pictures/metafile/gdi_state.h"
#include "pictures/metafile/line_run.h"
#include "pictures/metafile/metafile_layout.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>

namespace duovak::metafile {

// How a metafile is played: the state its records start from, the frame
// (reference-device pixels) that is mapped onto the target, and the natural
// size at 96 DPI.
struct Playback {
    Layout layout;
    DcState initial;
    QRectF frame;
    QSize naturalSize;
    LineRuns lineRuns; // the long runs of lines that measuring found
};

// Reads the headers, plays all records once without drawing (which checks
// every record and measures the drawing) and settles the frame and size.
// Raises Error with "Metafile is not valid" or "Stream read error".
Playback planPlayback(const QByteArray& bytes);

} // namespace duovak::metafile
