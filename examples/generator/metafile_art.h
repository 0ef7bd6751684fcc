#pragma once

#include "drawing/drawing.h"

#include <QByteArray>
#include <QSize>

namespace duovak {

// The drawing replayed as metafile records: rectangles and ellipses as such,
// every other figure flattened to polygons and polylines. `pixels` is the
// size the picture has at 96 dots per inch.
QByteArray placeableWmf(const drawing::Drawing& drawing, QSize pixels);
QByteArray standardWmf(const drawing::Drawing& drawing, QSize pixels);
QByteArray emf(const drawing::Drawing& drawing, QSize pixels);

} // namespace duovak
