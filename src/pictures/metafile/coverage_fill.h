#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRgb>

namespace duovak::metafile {

// Fills `area` antialiased with the opaque colour `color` into `image`, with
// exactly the pixels an antialiasing QPainter without a transform or clip
// gives for fillPath on that image, at a cost that grows with the cells the
// outline crosses: the painter's rasteriser looks each cell up in a sorted
// list of its row, which for an outline crossing a small image many times
// over costs far more than the fill itself. False, with nothing drawn, where
// it cannot stand in: another image format, a translucent colour, an outline
// beyond the coordinates the painter takes as they are, a target too large.
bool fillByCoverage(QImage& image, const QPainterPath& area, QRgb color);

// The cells of the grid, one a pixel of the outline's box in the image and
// one a row left of it, beyond which the painter fills.
inline constexpr qsizetype MaxCoverageCells = qsizetype(1) << 20;

} // namespace duovak::metafile
