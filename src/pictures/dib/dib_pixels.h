#pragma once

#include "pictures/dib/dib_reader.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <functional>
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

// Whether checkDibPixels reads the pixels themselves: run-length streams,
// and indices into a palette shorter than the depth can name. Otherwise it
// needs only their size (checkDibRows).
bool checkReadsPixels(const DibHeader& header, const std::vector<QRgb>& palette);
// That all rows of an uncompressed bitmap lie within `available` bytes.
// Throws BytesEnded.
void checkDibRows(const DibHeader& header, qint64 available);

// The rows of an uncompressed bitmap, wherever they are: a pointer to the
// `header.stride()` bytes of row `fileRow` (in the order of the bytes),
// valid until the next call. Throws BytesEnded when the row cannot be had.
using DibRows = std::function<const uchar*(int fileRow)>;

// Decodes the pixels straight to `size`: pixel (x, y) is the full picture's
// pixel (sampleIndex(x, ...), sampleIndex(y, ...)), exactly what a full
// decode followed by sampleImage gives, but only the rows and columns kept
// are ever stored; at the header's size it is the full decode. ARGB32 with
// alpha from the alpha mask when `keepAlpha`, else opaque RGB32. Undefined
// pixels of compressed bitmaps take palette colour 0. Throws DibInvalid or
// BytesEnded; allocates nothing before the bytes are known to be there.
QImage decodeDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                       bool keepAlpha, QSize size);
// The same for an uncompressed bitmap whose rows have been checked: only
// the rows that `size` keeps are asked for.
QImage decodeDibRows(const DibHeader& header, const std::vector<QRgb>& palette, const DibRows& rows,
                     bool keepAlpha, QSize size);

} // namespace duovak
