#pragma once

#include "pictures/metafile/record_reader.h"

#include <QImage>
#include <cstdint>

namespace duovak::metafile {

// Decodes a device-independent bitmap from its BITMAPINFO and its bits
// (uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit fields). Returns
// a null image for what it does not draw; raises BadRecord where the sizes
// claim more than the bytes hold. `pixelBudget` is lowered by what it takes.
QImage decodeDib(const RecordReader& info, const RecordReader& bits, bool paletteIndices,
                 std::uint64_t& pixelBudget);

} // namespace duovak::metafile
