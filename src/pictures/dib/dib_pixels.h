#pragma once

#include "pictures/dib/dib_reader.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <vector>

namespace duovak {

struct DibPixels {
    const uchar* data;
    qint64 size; // bytes available from data on
};

// Checks every pixel as a full decode would (the rows are all there, each
// index names a palette entry, runs stay inside the picture) and keeps none
// of them. Throws DibInvalid or BytesEnded.
void checkDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels);

// Decodes the pixels straight to `size`: pixel (x, y) is the full picture's
// pixel (sampleIndex(x, ...), sampleIndex(y, ...)), exactly what a full
// decode followed by sampleImage gives, but only the rows and columns kept
// are ever stored; at the header's size it is the full decode. ARGB32 with
// alpha from the alpha mask when `keepAlpha`, else opaque RGB32. Undefined
// pixels of compressed bitmaps take palette colour 0. Throws DibInvalid or
// BytesEnded; allocates nothing before the bytes are known to be there.
QImage decodeDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                       bool keepAlpha, QSize size);

} // namespace duovak
