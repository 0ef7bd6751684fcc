#pragma once

#include "pictures/metafile/record_types.h"

#include <QByteArray>
#include <QRect>
#include <cstdint>

namespace duovak::metafile {

enum class Kind { Emf, PlaceableWmf, StandardWmf };

// What the headers say and where the records lie, after one walk over all
// records has checked that each lies inside the file and the last one is
// the end-of-file record.
struct Layout {
    Kind kind = Kind::Emf;
    std::uint64_t firstRecord = 0; // offset of the first record after the headers
    std::uint64_t end = 0;         // offset just past the end-of-file record
    std::uint64_t records = 0;

    // EMF: the frame in 0.01 mm, the bounds in reference-device pixels and
    // the reference device's pixels per millimetre.
    QRect frame;
    QRect bounds;
    double pxPerMmX = 96 / 25.4;
    double pxPerMmY = 96 / 25.4;

    // Placeable WMF: bounding box in logical units and units per inch.
    QRect bbox; // left, top, width, height (may be negative)
    int unitsPerInch = 1440;
};

// Raises Error "Metafile is not valid" for content that is not a metafile
// or is broken, "Stream read error" where the file ends before a header or
// record it has begun is complete.
Layout readLayout(const QByteArray& bytes);

using namespace gdi;

} // namespace duovak::metafile
