#pragma once

#include <QPoint>
#include <QSize>
#include <cstddef>

namespace duovak {

// The EXIF orientation (1 to 8) in an APP1 segment's payload ("Exif\0\0" and
// a TIFF block); 1 when there is none or it is not valid.
int exifOrientation(const unsigned char* data, size_t size);

// Orientations 5 to 8 turn the picture a quarter: width and height swap.
constexpr bool swapsAxes(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

QSize orientedSize(int orientation, QSize stored);

// The stored pixel shown at `oriented` once the orientation is applied.
QPoint storedPoint(int orientation, QPoint oriented, QSize stored);

} // namespace duovak
