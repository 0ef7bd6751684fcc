#pragma once

#include "pictures/metafile/bad_record.h"

#include <QImage>
#include <cstdint>

namespace duovak::metafile {

// Decodes a device-independent bitmap from its BITMAPINFO and its bits
// (uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit fields) with the
// reader that bitmap files use. Returns a null image for what it does not
// draw; raises BadRecord where the sizes claim more than the bytes hold.
// `pixelBudget` is lowered by what it takes.
QImage decodeDib(const ByteReader& info, const ByteReader& bits, bool paletteIndices,
                 std::uint64_t& pixelBudget);

// The size of the image that decodeDib gives (empty for a null image), by
// the same checks and with the same errors, without decoding a pixel: what
// measuring a metafile needs. `pixelBudget` is lowered as decodeDib lowers
// it.
QSize dibSize(const ByteReader& info, const ByteReader& bits, std::uint64_t& pixelBudget);

// Where the bits start in a DIB that holds its BITMAPINFO and bits in one
// piece: after the header, its masks and its colour table. Raises BadRecord
// when that lies beyond the bytes.
std::uint64_t dibBitsOffset(const ByteReader& dib, bool paletteIndices);

} // namespace duovak::metafile
