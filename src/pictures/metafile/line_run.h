#pragma once

#include "pictures/byte_reader.h"
#include "pictures/metafile/point_box.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace duovak::metafile {

class HairlineParts;

// Records in a part of a run of lines.
inline constexpr std::uint64_t LineRunPart = 256;

// A run of MoveTo and LineTo records, from its first LineTo up to the first
// record of another kind, as measuring found it: what playing it spends and
// where its lines lie, so that a draw can draw it a part at a time and pass
// over what is left once that can change no pixel. Only runs of more than
// a part are kept.
struct LineRun {
    std::uint64_t start = 0, end = 0; // offsets of its first record and of the one after
    std::uint64_t records = 0, lines = 0;
    int elements = 0; // of its stroke's path
    QPointF position; // the current position after it, logical
    QRectF device;    // holds all its lines, in device pixels
    // For each part, a box (device pixels) that holds its lines and all
    // after them.
    std::vector<QRectF> rest;
};
using LineRuns = std::vector<LineRun>; // in the order of their records

// Follows a run while measuring plays its records: each LineTo's line, and
// each record of the run.
class LineRunTracker {
  public:
    bool active() const { return active_; }
    void start(std::uint64_t offset);
    void line(QPointF a, QPointF b);
    void record();
    // At the first record after it (`end`), or none where the run was cut
    // short: it joins `runs` if it is longer than a part.
    void finish(std::uint64_t end, int elements, QPointF position, LineRuns& runs);
    void drop() { *this = LineRunTracker(); }

  private:
    bool active_ = false;
    LineRun run_;
    std::vector<PointBox> parts_;
    PointBox part_;
    QPointF last_; // the last line's end
};

// Where a run's records lie and how its points map: from logical to device
// pixels, and from there to the target's; `from` is the current position
// before it.
struct LineRunSource {
    const ByteReader& file;
    bool emf;
    QPointF from;
    QTransform toDevice;
    QTransform toTarget;
};

// Draws a run's lines as its LineTo records would add them to one stroke,
// a part at a time, each line that can change a pixel paying `rowCost` for
// each row of `targetRect` it spans out of `rowsLeft`, until the rest is
// settled (HairlineParts). False when what is left runs out first, which
// ends the lines there, or where a record does not hold its point.
bool drawLineRun(const LineRunSource& source, const LineRun& run, HairlineParts& parts,
                 const QRectF& targetRect, double rowCost, double& rowsLeft);

// A box in device pixels in target pixels, a pixel wider than its mapped
// corners, so that it holds each point inside mapped on its own, however
// the mapping rounds.
QRectF targetBox(const QRectF& device, const QTransform& toTarget);

} // namespace duovak::metafile
