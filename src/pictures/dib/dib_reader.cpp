#include "pictures/dib/dib_reader.h"

#include "core/error.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace duovak {

namespace {

// Far beyond any screen; keeps strides and counts well inside 64 bits.
constexpr int MaxSide = 1 << 20;
// No real file has more palette entries than this, whatever its depth.
constexpr quint32 MaxPaletteEntries = 1u << 16;
// Densities further apart than this are nonsense, not a pixel shape.
constexpr qint64 MaxDensityRatio = 256;

bool contiguous(quint32 mask) {
    if (mask == 0)
        return true;
    const quint32 shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

void checkMasks(const DibHeader& header) {
    quint32 seen = 0;
    for (quint32 mask : header.masks) {
        if (!contiguous(mask) || (mask & seen))
            throw DibInvalid{};
        if (header.bitsPerPixel == 16 && (mask >> 16))
            throw DibInvalid{};
        seen |= mask;
    }
}

// One channel of a masked pixel, scaled to 0..255 with rounding.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m) : mask(m) {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int operator()(quint32 pixel, int absent) const {
        if (!mask)
            return absent;
        const quint32 value = (pixel & mask) >> shift;
        if (max == 255)
            return int(value);
        return int((quint64(value) * 255 + max / 2) / max);
    }
};

class PaletteLookup {
  public:
    explicit PaletteLookup(const std::vector<QRgb>& palette) : palette_(palette) {}
    QRgb operator()(unsigned index) const {
        // A pixel that names no palette entry is not a picture we can show.
        if (index >= palette_.size())
            throw DibInvalid{};
        return palette_[index];
    }

  private:
    const std::vector<QRgb>& palette_;
};

// Opaque pictures go straight to RGB32, so drawing them needs no conversion.
QImage allocate(const DibHeader& header, QRgb fill, bool keepAlpha) {
    QImage image(header.width, header.height,
                 keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        throw DibInvalid{};
    image.fill(fill);
    return image;
}

// The image row for the n-th row in file order.
int imageRow(const DibHeader& header, int fileRow) {
    return header.topDown ? fileRow : header.height - 1 - fileRow;
}

QImage decodeUncompressed(const DibHeader& header, const std::vector<QRgb>& palette,
                          DibPixels pixels, bool keepAlpha) {
    const qint64 stride = header.stride();
    if (stride * header.height > pixels.size)
        throw BytesEnded{};
    QImage image = allocate(header, 0xFF000000u, keepAlpha);
    const int bits = header.bitsPerPixel;
    const PaletteLookup lookup(palette);
    const Channel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]),
        alpha(keepAlpha ? header.masks[3] : 0u);
    for (int fileRow = 0; fileRow < header.height; ++fileRow) {
        const uchar* in = pixels.data + stride * fileRow;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(imageRow(header, fileRow)));
        const int width = header.width;
        switch (bits) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / bits;
            const unsigned valueMask = (1u << bits) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bits * (x % perByte + 1);
                out[x] = lookup((in[x / perByte] >> shift) & valueMask);
            }
            break;
        }
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = lookup(in[x]);
            break;
        case 24:
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = qRgb(in[2], in[1], in[0]);
            break;
        case 16:
        case 32: {
            const int bytes = bits / 8;
            for (int x = 0; x < width; ++x, in += bytes) {
                const quint32 value = bytes == 2 ? quint32(in[0] | in[1] << 8)
                                                 : quint32(in[0]) | quint32(in[1]) << 8 |
                                                       quint32(in[2]) << 16 | quint32(in[3]) << 24;
                out[x] = qRgba(red(value, 0), green(value, 0), blue(value, 0), alpha(value, 255));
            }
            break;
        }
        default:
            throw DibInvalid{};
        }
    }
    return image;
}

// Run-length encoded 4 and 8 bits. Every step consumes input and no write
// leaves the image: the work is bounded by both sizes.
QImage decodeRle(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels) {
    const PaletteLookup lookup(palette);
    if (palette.empty())
        throw DibInvalid{};
    QImage image = allocate(header, palette[0], false);
    const bool four = header.compression == DibHeader::Rle4;
    const int width = header.width;
    const int height = header.height;
    ByteReader in(pixels.data, pixels.size);
    int x = 0;
    int y = 0; // in file order, bottom row first
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(height - 1));
    auto moveTo = [&](int newX, int newY) {
        if (newX > width || newY > height || (newY == height && newX > 0))
            throw DibInvalid{};
        x = newX;
        y = newY;
        if (y < height)
            row = reinterpret_cast<QRgb*>(image.scanLine(height - 1 - y));
    };
    while (y < height) {
        const int count = in.u8();
        const int value = in.u8();
        if (count > 0) {
            if (x + count > width)
                throw DibInvalid{};
            if (four) {
                const QRgb even = lookup(unsigned(value) >> 4);
                const QRgb odd = lookup(unsigned(value) & 0xF);
                for (int i = 0; i < count; ++i)
                    row[x + i] = i % 2 ? odd : even;
            } else {
                std::fill_n(row + x, count, lookup(unsigned(value)));
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line
            moveTo(0, y + 1);
            break;
        case 1: // end of bitmap
            return image;
        case 2: { // delta
            const int dx = in.u8();
            const int dy = in.u8();
            moveTo(x + dx, y + dy);
            break;
        }
        default: { // absolute run of `value` pixels, padded to 16 bits
            const int n = value;
            if (x + n > width)
                throw DibInvalid{};
            const int bytes = four ? (n + 1) / 2 : n;
            in.need(bytes);
            const uchar* data = in.here();
            for (int i = 0; i < n; ++i) {
                const unsigned index =
                    four ? (i % 2 ? data[i / 2] & 0xFu : unsigned(data[i / 2]) >> 4) : data[i];
                row[x + i] = lookup(index);
            }
            x += n;
            in.skip(bytes + (bytes & 1));
            break;
        }
        }
    }
    return image;
}

} // namespace

DibHeader readDibHeader(ByteReader& reader) {
    const qint64 start = reader.position();
    DibHeader header;
    header.headerSize = reader.u32();
    const quint32 size = header.headerSize;
    // 12: OS/2 1.x; 40, 52, 56, 108, 124: Windows; other sizes from 16 to 64:
    // OS/2 2.x, which may cut its header short after any field.
    const bool windows = size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
    const bool os2 = !windows && size >= 16 && size <= 64;
    if (size != 12 && !windows && !os2)
        throw DibInvalid{};
    reader.need(qint64(size) - 4);
    int planes = 0;
    qint64 height = 0;
    qint32 xDensity = 0;
    qint32 yDensity = 0;
    quint32 colours = 0;
    if (size == 12) {
        header.core = true;
        header.width = reader.u16();
        height = reader.u16();
        planes = reader.u16();
        header.bitsPerPixel = reader.u16();
    } else {
        // Fields that a short OS/2 header leaves out read as zero.
        ByteReader fields(reader.here(), qint64(size) - 4);
        auto field32 = [&]() -> quint32 { return fields.remaining() >= 4 ? fields.u32() : 0; };
        auto field16 = [&]() -> quint32 { return fields.remaining() >= 2 ? fields.u16() : 0; };
        const qint32 width = qint32(field32());
        height = qint32(field32());
        planes = int(field16());
        header.bitsPerPixel = int(field16());
        header.compression = field32();
        header.imageSize = field32();
        xDensity = qint32(field32());
        yDensity = qint32(field32());
        colours = field32();
        field32(); // important colours
        if (width <= 0)
            throw DibInvalid{};
        header.width = width;
        if (size >= 52) {
            for (int i = 0; i < (size >= 56 ? 4 : 3); ++i)
                header.masks[size_t(i)] = field32();
        }
        if (os2) {
            // OS/2 2.x numbers its Huffman and RLE24 schemes 3 and 4; we read
            // neither, nor bit fields, which it does not have.
            if (header.compression > DibHeader::Rle4)
                throw DibInvalid{};
            header.masks = {};
        }
    }
    reader.seek(start + size);

    if (height < 0) {
        header.topDown = true;
        height = -height;
    }
    if (header.width <= 0 || height <= 0 || header.width > MaxSide || height > MaxSide)
        throw DibInvalid{};
    header.height = int(height);
    if (planes != 1)
        throw DibInvalid{};
    const int bits = header.bitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw DibInvalid{};
    if (header.core && bits == 16)
        throw DibInvalid{};
    if (xDensity > 0 && yDensity > 0) {
        const qint64 big = std::max(xDensity, yDensity);
        const qint64 small = std::min(xDensity, yDensity);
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
    case DibHeader::AlphaBitfields: {
        if (bits != 16 && bits != 32)
            throw DibInvalid{};
        // An info header of 40 bytes is followed by its masks.
        if (size == 40) {
            const int count = header.compression == DibHeader::AlphaBitfields ? 4 : 3;
            header.masks = {};
            for (int i = 0; i < count; ++i)
                header.masks[size_t(i)] = reader.u32();
        }
        checkMasks(header);
        break;
    }
    default: // embedded JPEG or PNG, or unknown
        throw DibInvalid{};
    }
    header.paletteOffset = reader.position() - start;

    if (colours > MaxPaletteEntries)
        throw DibInvalid{};
    if (header.core)
        header.paletteEntries = header.indexed() ? qint64(1) << bits : 0;
    else if (header.indexed())
        header.paletteEntries = colours ? qint64(colours) : qint64(1) << bits;
    else
        header.paletteEntries = colours;
    return header;
}

std::vector<QRgb> readDibPalette(ByteReader& reader, const DibHeader& header, qint64 entries) {
    const int entryBytes = header.entryBytes();
    reader.need(entries * entryBytes);
    // Entries beyond what the depth can index are read past, not used.
    const qint64 used = header.indexed() ? std::min(entries, qint64(1) << header.bitsPerPixel) : 0;
    std::vector<QRgb> palette;
    palette.reserve(size_t(used));
    const uchar* data = reader.here();
    for (qint64 i = 0; i < used; ++i) {
        const uchar* entry = data + i * entryBytes;
        palette.push_back(qRgb(entry[2], entry[1], entry[0]));
    }
    reader.skip(entries * entryBytes);
    return palette;
}

QImage decodeDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                       bool keepAlpha) {
    if (header.rle())
        return decodeRle(header, palette, pixels);
    return decodeUncompressed(header, palette, pixels, keepAlpha);
}

QImage decodeDibFile(QImage (*decode)(const QByteArray&), const QByteArray& bytes,
                     const char* invalidMessage) {
    try {
        return decode(bytes);
    } catch (const BytesEnded&) {
        throw Error("Stream read error");
    } catch (const DibInvalid&) {
        throw Error(invalidMessage);
    }
}

} // namespace duovak
