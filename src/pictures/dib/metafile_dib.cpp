/*
 * Decodes an uncompressed bitmap held in a metafile record into an RGB32 image. The header fields
 * are read and judged first, then the length of the pixel data is checked, and only then are the
 * masks or the colour table built and the image allocated. The final loop reads rows through a raw
 * pointer and relies on those earlier checks. The caller's pixel budget is shared between calls
 * and shrinks with each bitmap that reaches allocation.
 */
#include "pictures/dib/metafile_dib.h"

#include "pictures/metafile/metafile_limits.h"

#include <bit>

namespace duovak::metafile {

namespace {

// One colour's bits within a 16 or 32-bit pixel, with the shift and width worked out once so that
// value() can scale each pixel to 0..255.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Mask(std::uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    int value(std::uint32_t pixel) const {
        if (!mask || bits == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Shifting by 32 would be undefined, so a full-width mask gets its maximum directly.
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << bits) - 1;
        // The product can pass 32 bits, hence the wider type. With mask 0x7C00 the maximum is 31,
        // so a field of 16 gives 16 * 255 / 31 = 131.
        return int(std::uint64_t(v) * 255 / max);
    }
};

} // namespace

QImage decodeDib(const RecordReader& info, const RecordReader& bits, bool paletteIndices,
                 std::uint64_t& pixelBudget) {
    const std::uint32_t headerSize = info.u32(0);
    std::int64_t width, height;
    unsigned bitCount;
    std::uint32_t compression = 0, colorsUsed = 0;
    bool core = false;
    if (headerSize == 12) {
        core = true;
        width = info.u16(4);
        height = info.u16(6);
        bitCount = info.u16(10);
    } else if (headerSize >= 40) {
        width = info.i32(4);
        height = info.i32(8);
        bitCount = info.u16(14);
        compression = info.u32(16);
        colorsUsed = info.u32(32);
    } else {
        throw BadRecord{};
    }
    // Only the longer headers can give a negative height, as the 12-byte one holds unsigned 16-bit
    // sizes. The 64-bit type lets the lowest 32-bit value be negated.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0)
        return {};
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // Refused before anything is charged, so a bitmap over the limit leaves the budget as it was.
    if (pixels > MaxBitmapPixels || pixels > pixelBudget)
        return {};
    // BI_RGB and BI_BITFIELDS; the run-length kinds are not drawn.
    if (compression != 0 && compression != 3)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        throw BadRecord{};
    const std::uint64_t stride = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    // This covers every row the final loop reads; without it the raw pointer could run past the
    // record.
    bits.need(0, stride * std::uint64_t(height));

    Mask red(0), green(0), blue(0);
    if (bitCount == 16) {
        red = Mask(0x7C00), green = Mask(0x03E0), blue = Mask(0x001F);
    } else if (bitCount == 32) {
        red = Mask(0xFF0000), green = Mask(0xFF00), blue = Mask(0xFF);
    }
    if (compression == 3) {
        if (bitCount != 16 && bitCount != 32)
            throw BadRecord{};
        const std::uint64_t at = headerSize == 40 ? 40 : 40;
        red = Mask(info.u32(at)), green = Mask(info.u32(at + 4)), blue = Mask(info.u32(at + 8));
    }

    QVector<QRgb> table;
    if (bitCount <= 8) {
        const std::uint64_t max = std::uint64_t(1) << bitCount;
        // A count of zero or one beyond the depth's range means a full table, so no more than max
        // entries are ever written.
        const std::uint64_t count = colorsUsed && colorsUsed < max ? colorsUsed : max;
        const std::uint64_t entry = paletteIndices ? 2 : core ? 3 : 4;
        // The table has its full size even when fewer entries are stored, so any index a pixel can
        // hold stays inside it: 16 entries for 4 bits, 256 for 8.
        table.resize(qsizetype(max));
        for (std::uint64_t i = 0; i < max; ++i)
            table[qsizetype(i)] = qRgb(0, 0, 0);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t o = headerSize + i * entry;
            if (!info.has(o, entry))
                break; // a short table: the rest stays black
            if (paletteIndices) {
                const int grey = int(info.u16(o) * 255 / std::max<std::uint64_t>(max - 1, 1));
                table[qsizetype(i)] = qRgb(grey, grey, grey);
            } else {
                table[qsizetype(i)] =
                    qRgb(int(info.u8(o + 2)), int(info.u8(o + 1)), int(info.u8(o)));
            }
        }
    }

    // Charged before the allocation, so the pixels stay spent even if the image cannot be created.
    pixelBudget -= pixels;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uchar* data = bits.data();
    for (std::int64_t y = 0; y < height; ++y) {
        // Bottom-up bitmaps store the last row first: with height 3, output row 0 reads stored row
        // 2.
        const uchar* row = data + stride * std::uint64_t(topDown ? y : height - 1 - y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            QRgb c;
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                c = table[row[x >> 3] >> (7 - (x & 7)) & 1];
                break;
            case 4:
                // Even columns take the high half of the byte, odd columns the low half.
                c = table[row[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF];
                break;
            case 8:
                c = table[row[x]];
                break;
            case 24:
                c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            case 16: {
                const std::uint32_t p = std::uint32_t(row[x * 2]) | std::uint32_t(row[x * 2 + 1])
                                                                        << 8;
                c = qRgb(red.value(p), green.value(p), blue.value(p));
                break;
            }
            default: {
                const uchar* q = row + x * 4;
                const std::uint32_t p = std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 |
                                        std::uint32_t(q[2]) << 16 | std::uint32_t(q[3]) << 24;
                c = qRgb(red.value(p), green.value(p), blue.value(p));
                break;
            }
            }
            out[x] = c;
        }
    }
    return image;
}

} // namespace duovak::metafile
