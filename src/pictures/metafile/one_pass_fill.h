#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

namespace duovak::metafile {

// Whether fillInOnePass can stand in for the painter's fill: an antialiased
// painter on an image of whole bytes a pixel without a colour table, drawing
// without a transform.
bool canFillInOnePass(const QPainter& painter);

// Whether fillInOnePass fills in `brush` through `painter` by our sums of
// coverage (coverage_fill.h), at a small part of the rasteriser's cost: an
// opaque colour drawn over what is there without a clip, on an image whose
// every pixel the grid can hold, within the coordinates of an outline cut to
// the target's reach.
bool fillsByCoverage(const QPainter& painter, const QBrush& brush);

// Fills `area` through `painter` with exactly the pixels painter.fillPath
// gives, in one pass of Qt's antialiasing rasteriser where it would walk a
// long outline again for each band of a few rows, or for an opaque colour
// without a clip by our own sums of coverage (coverage_fill.h); where it
// cannot (see canFillInOnePass, or no memory for its copy of the target),
// the painter fills as usual. The area is taken over, and let go of before
// the fill.
void fillInOnePass(QPainter& painter, QPainterPath&& area, const QBrush& brush);

} // namespace duovak::metafile
