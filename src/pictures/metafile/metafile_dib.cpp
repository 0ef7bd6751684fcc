/*
 * Turns the bitmaps inside metafile records into images, or into their sizes alone. Both ways run
 * the same check of header and bits against the caller's pixel budget, so measuring and drawing
 * judge a bitmap by the same rules and are charged alike; only decoding goes on to build a colour
 * table and read pixels. A bitmap that the check turns down leaves the budget as it was. Where
 * header and bits come in one piece, the offset of the bits is worked out separately, from the
 * header fields.
 */
#include "pictures/metafile/metafile_dib.h"

#include "pictures/dib/dib_pixels.h"
#include "pictures/metafile/metafile_limits.h"

#include <algorithm>
#include <optional>

namespace duovak::metafile {

namespace {

// Colour tables of metafile bitmaps: entries the table leaves out, or that
// lie beyond its bytes, are black; palette indices (DIB_PAL_COLORS) stand
// for greys, as there is no logical palette to look them up in.
std::vector<QRgb> colourTable(const ByteReader& info, const DibHeader& header,
                              std::uint32_t colorsUsed, bool paletteIndices) {
    const std::uint64_t max = std::uint64_t(1) << header.bitsPerPixel;
    // A count of 0, or one as large as the table or larger, means a full table. At 4 bits `max` is
    // 16: counts of 0 and 300 both read 16 entries, while a count of 5 reads five and leaves the
    // other eleven black.
    const std::uint64_t count = colorsUsed && colorsUsed < max ? colorsUsed : max;
    const std::uint64_t entry = paletteIndices ? 2 : std::uint64_t(header.entryBytes());
    std::vector<QRgb> table(size_t(max), qRgb(0, 0, 0));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t o = header.headerSize + i * entry;
        if (!info.has(o, entry))
            break;
        if (paletteIndices) {
            // Spreads the indices over the grey range: at 4 bits, index 5 gives 5 * 255 / 15 = 85
            // and index 15 gives 255.
            const int grey =
                int(std::uint64_t(info.u16(o)) * 255 / std::max<std::uint64_t>(max - 1, 1));
            table[size_t(i)] = qRgb(grey, grey, grey);
        } else {
            table[size_t(i)] = dibColour(info.data() + o);
        }
    }
    return table;
}

} // namespace

namespace {

// A bitmap that passed the checks, ready to decode.
struct CheckedDib {
    DibFields fields;
    DibHeader header;
    std::uint64_t pixels = 0;
};

// The checks of decodeDib, in its order; nothing where it draws nothing.
std::optional<CheckedDib> checkDib(const ByteReader& info, const ByteReader& bits,
                                   std::uint64_t pixelBudget) {
    ByteReader reader = info;
    CheckedDib dib;
    DibFields& fields = dib.fields;
    try {
        // Takes the 12-byte header and those of 40 bytes or more. The bitmap reader's own
        // exception becomes BadRecord, the one that MetafilePicture::render catches.
        fields = readDibFields(reader, [](quint32 size) { return size == 12 || size >= 40; });
    } catch (const DibInvalid&) {
        throw BadRecord{};
    }
    DibHeader& header = dib.header;
    header = DibHeader(fields);
    header.topDown = fields.height < 0;
    const std::int64_t width = fields.width;
    // A negative height marks rows stored from the top down: -20 means 20 such rows.
    const std::int64_t height = header.topDown ? -fields.height : fields.height;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    dib.pixels = std::uint64_t(width) * std::uint64_t(height);
    // Comes before the casts to int: with both sides positive and their product within 2^24,
    // neither side can exceed that.
    if (dib.pixels > MaxBitmapPixels || dib.pixels > pixelBudget)
        return std::nullopt;
    header.width = int(width);
    header.height = int(height);
    // BI_RGB and BI_BITFIELDS; the run-length kinds are not drawn.
    if (header.compression != DibHeader::Rgb && header.compression != DibHeader::Bitfields)
        return std::nullopt;
    const int bitCount = header.bitsPerPixel;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        throw BadRecord{};
    // The bits must hold every row in full before a pixel is decoded; BadRecord is raised
    // otherwise.
    bits.need(0, std::uint64_t(header.stride()) * std::uint64_t(height));

    // Layouts for files that bring no masks: five bits a colour at 16 bits per pixel, eight at 32.
    // The fourth mask stays 0 here and for the file's own masks below.
    if (bitCount == 16)
        header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    else if (bitCount == 32)
        header.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    if (header.compression == DibHeader::Bitfields) {
        if (bitCount != 16 && bitCount != 32)
            throw BadRecord{};
        readTrailingMasks(reader, fields);
        header.masks = {fields.masks[0], fields.masks[1], fields.masks[2], 0};
        if (!validMasks(header.masks, bitCount))
            return std::nullopt;
    }
    return dib;
}

} // namespace

QImage decodeDib(const ByteReader& info, const ByteReader& bits, bool paletteIndices,
                 std::uint64_t& pixelBudget) {
    const std::optional<CheckedDib> dib = checkDib(info, bits, pixelBudget);
    if (!dib)
        return {};
    const DibHeader& header = dib->header;
    const std::vector<QRgb> table =
        header.indexed() ? colourTable(info, header, dib->fields.colours, paletteIndices)
                         : std::vector<QRgb>{};

    // Charged before decoding, so a bitmap that then fails for want of memory costs what dibSize
    // charges for it. This cannot wrap below zero, as checkDib turned down anything larger than
    // the budget.
    pixelBudget -= dib->pixels;
    try {
        return decodeDibPixels(header, table, {bits.data(), qint64(bits.size())}, false,
                               header.size());
    } catch (const DibInvalid&) {
        return {}; // no memory for it
    }
}

QSize dibSize(const ByteReader& info, const ByteReader& bits, std::uint64_t& pixelBudget) {
    const std::optional<CheckedDib> dib = checkDib(info, bits, pixelBudget);
    if (!dib)
        return {};
    pixelBudget -= dib->pixels;
    return dib->header.size();
}

// With a 40-byte header, 8 bits per pixel and 16 colours used, the bits start at 40 + 16 * 4 =
// 104, or at 40 + 16 * 2 = 72 when the table holds palette indices.
std::uint64_t dibBitsOffset(const ByteReader& dib, bool paletteIndices) {
    const std::uint32_t header = dib.u32(0);
    const unsigned bitCount = header == 12 ? dib.u16(10) : dib.u16(14);
    const std::uint64_t used = header >= 40 ? dib.u32(32) : 0;
    const std::uint64_t colors =
        bitCount <= 8 ? (used ? std::min<std::uint64_t>(used, 1u << bitCount) : 1u << bitCount) : 0;
    const std::uint64_t entry = paletteIndices ? 2 : header == 12 ? 3 : 4;
    std::uint64_t bitsAt = header + colors * entry;
    // Only the 40-byte header has its three 4-byte masks behind it; larger headers contain them,
    // so nothing is added for those.
    if (header == 40 && dib.has(16, 4) && dib.u32(16) == 3)
        bitsAt += 12;
    dib.need(0, bitsAt);
    return bitsAt;
}

} // namespace duovak::metafile
