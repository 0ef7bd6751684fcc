#pragma once

#include <QImage>

namespace duovak {

// The image with at most `count` colours, for palette bitmaps and icons: the
// most frequent colours stay, every other pixel takes the nearest of them.
// Flat clip-art loses only the blends along its edges. Alpha becomes all or
// nothing (below 128 transparent), and transparency takes one of the colours.
QImage reduceColours(const QImage& image, int count);

} // namespace duovak
