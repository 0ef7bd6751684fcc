/*
 * Turns the leading bytes of a device-independent bitmap into a checked header and a colour table.
 * readDibFields copies the raw fields, readDibHeader judges them and works out masks and palette
 * size, and readDibPalette converts the entries. All of them move one shared ByteReader forward,
 * so they must run in the order of the bytes: header, trailing masks, palette. After that the
 * reader stands at the pixels.
 */
#include "pictures/dib/dib_reader.h"

#include <algorithm>
#include <bit>

namespace duovak {

namespace {

// Far beyond any screen; keeps strides and counts well inside 64 bits.
constexpr int MaxSide = 1 << 20;
// No real file has more palette entries than this, whatever its depth.
constexpr quint32 MaxPaletteEntries = 1u << 16;
// Densities further apart than this are nonsense, not a pixel shape.
constexpr qint64 MaxDensityRatio = 256;

bool windowsSize(quint32 size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// OS/2 2.x headers may cut themselves short after any field.
bool os2Size(quint32 size) {
    // The range from 16 to 64 also covers 40, 52 and 56, so the Windows sizes have to be ruled out
    // first.
    return !windowsSize(size) && size >= 16 && size <= 64;
}

bool contiguous(quint32 mask) {
    // Zero must leave here: countr_zero would give 32, and shifting a 32-bit value that far is
    // undefined.
    if (mask == 0)
        return true;
    const quint32 shifted = mask >> std::countr_zero(mask);
    // One run shifted down is all ones, so adding 1 clears every bit of it: 0x03E0 becomes 0x1F,
    // and 0x1F & 0x20 is 0. A gap leaves a bit behind: 5 & 6 is 4. A full 32-bit mask wraps to 0
    // and passes.
    return (shifted & (shifted + 1)) == 0;
}

} // namespace

DibFields readDibFields(ByteReader& reader, bool (*acceptSize)(quint32)) {
    const qint64 start = reader.position();
    DibFields f;
    f.headerSize = reader.u32();
    const quint32 size = f.headerSize;
    // Sizes below 16 other than 12 are refused whatever acceptSize says, so width, height, planes
    // and depth are present in every header that gets through.
    if ((size != 12 && size < 16) || !acceptSize(size))
        throw DibInvalid{};
    reader.need(qint64(size) - 4);
    if (size == 12) {
        f.core = true;
        f.width = reader.u16();
        f.height = reader.u16();
        f.planes = reader.u16();
        f.bitsPerPixel = reader.u16();
    } else {
        // Fields that a short header leaves out read as zero.
        ByteReader fields(reader.here(), qint64(size) - 4);
        auto field32 = [&]() -> quint32 { return fields.remaining() >= 4 ? fields.u32() : 0; };
        auto field16 = [&]() -> quint32 { return fields.remaining() >= 2 ? fields.u16() : 0; };
        f.width = qint32(field32());
        f.height = qint32(field32());
        f.planes = int(field16());
        f.bitsPerPixel = int(field16());
        f.compression = field32();
        f.imageSize = field32();
        f.xDensity = qint32(field32());
        f.yDensity = qint32(field32());
        f.colours = field32();
        field32(); // important colours
        // The masks start at byte 40: three of them end at 52, and the alpha mask ends at 56.
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i)
                f.masks[size_t(i)] = field32();
        }
    }
    // Larger headers, such as those of 108 or 124 bytes, hold fields not read above; the seek
    // steps over them.
    reader.seek(start + size);
    return f;
}

void readTrailingMasks(ByteReader& reader, DibFields& fields) {
    if (fields.headerSize != 40)
        return;
    const int count = fields.compression == DibHeader::AlphaBitfields ? 4
                      : fields.compression == DibHeader::Bitfields    ? 3
                                                                      : 0;
    // Clears all four, so that alpha stays zero when only three masks follow.
    if (count)
        fields.masks = {};
    for (int i = 0; i < count; ++i)
        fields.masks[size_t(i)] = reader.u32();
}

bool validMasks(std::array<quint32, 4> masks, int bitsPerPixel) {
    quint32 seen = 0;
    for (quint32 mask : masks) {
        // A zero mask passes both tests, so a colour or alpha without bits is accepted.
        if (!contiguous(mask) || (mask & seen))
            return false;
        if (bitsPerPixel == 16 && (mask >> 16))
            return false;
        seen |= mask;
    }
    return true;
}

DibHeader readDibHeader(ByteReader& reader) {
    const qint64 start = reader.position();
    // 12: OS/2 1.x; 40, 52, 56, 108, 124: Windows; other sizes from 16 to 64:
    // OS/2 2.x.
    DibFields f = readDibFields(
        reader, [](quint32 size) { return size == 12 || windowsSize(size) || os2Size(size); });
    const bool os2 = os2Size(f.headerSize);
    if (!f.core && f.width <= 0)
        throw DibInvalid{};
    if (os2) {
        // OS/2 2.x numbers its Huffman and RLE24 schemes 3 and 4; we read
        // neither, nor bit fields, which it does not have.
        if (f.compression > DibHeader::Rle4)
            throw DibInvalid{};
        f.masks = {};
    }
    DibHeader header(f);

    qint64 height = f.height;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated without
    // overflow.
    if (height < 0) {
        header.topDown = true;
        height = -height;
    }
    if (f.width <= 0 || height <= 0 || f.width > MaxSide || height > MaxSide)
        throw DibInvalid{};
    header.width = int(f.width);
    header.height = int(height);
    if (f.planes != 1)
        throw DibInvalid{};
    const int bits = header.bitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw DibInvalid{};
    if (header.core && bits == 16)
        throw DibInvalid{};
    // Zero or negative densities skip the test. Multiplying the smaller one in 64 bits avoids both
    // rounding and overflow: 2835 against 10 is refused, as 2835 > 2560.
    if (f.xDensity > 0 && f.yDensity > 0) {
        const qint64 big = std::max(f.xDensity, f.yDensity);
        const qint64 small = std::min(f.xDensity, f.yDensity);
        if (big > small * MaxDensityRatio)
            throw DibInvalid{};
    }

    switch (header.compression) {
    case DibHeader::Rgb:
        if (bits == 16)
            header.masks = {0x7C00, 0x03E0, 0x001F, 0};
        else if (bits == 32)
            header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        else
            header.masks = {};
        break;
    case DibHeader::Rle8:
    case DibHeader::Rle4:
        if (bits != (header.compression == DibHeader::Rle8 ? 8 : 4) || header.topDown)
            throw DibInvalid{};
        header.masks = {};
        break;
    case DibHeader::Bitfields:
    case DibHeader::AlphaBitfields:
        if (bits != 16 && bits != 32)
            throw DibInvalid{};
        // The header was built from f before these masks were read, hence the copy on the next
        // line.
        readTrailingMasks(reader, f);
        header.masks = f.masks;
        if (!validMasks(header.masks, bits))
            throw DibInvalid{};
        break;
    default: // embedded JPEG or PNG, or unknown
        throw DibInvalid{};
    }

    // Taken after the switch so that trailing masks count: a 40-byte header with three masks puts
    // the palette at 52.
    header.paletteOffset = reader.position() - start;

    if (f.colours > MaxPaletteEntries)
        throw DibInvalid{};
    if (header.core)
        header.paletteEntries = header.indexed() ? qint64(1) << bits : 0;
    else if (header.indexed())
        header.paletteEntries = f.colours ? qint64(f.colours) : qint64(1) << bits;
    else
        header.paletteEntries = f.colours;
    return header;
}

std::vector<QRgb> readDibPalette(ByteReader& reader, const DibHeader& header, qint64 entries) {
    const int entryBytes = header.entryBytes();
    // Checked before the reserve and before the raw pointer is used, as the loop below has no
    // bounds checks of its own.
    reader.need(entries * entryBytes);
    // Entries beyond what the depth can index are read past, not used.
    const qint64 used = header.indexed() ? std::min(entries, qint64(1) << header.bitsPerPixel) : 0;
    std::vector<QRgb> palette;
    palette.reserve(size_t(used));
    const uchar* data = reader.here();
    for (qint64 i = 0; i < used; ++i)
        palette.push_back(dibColour(data + i * entryBytes));
    reader.skip(entries * entryBytes);
    return palette;
}

} // namespace duovak
