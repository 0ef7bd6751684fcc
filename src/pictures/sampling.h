#pragma once

#include <QImage>
#include <QSize>

namespace duovak {

// Raster pictures are shrunk (and grown) by dropping or repeating rows and
// columns: destination pixel d of D takes source pixel floor((2d+1)S / 2D).
// Every raster path uses this one formula, so a shortcut decode gives exactly
// what a full decode followed by dropping gives.
constexpr int sampleIndex(int d, int destination, int source) {
    return static_cast<int>((2LL * d + 1) * source / (2LL * destination));
}

// Nearest-neighbour resample of `image` to `size` by sampleIndex.
QImage sampleImage(const QImage& image, QSize size);

} // namespace duovak
