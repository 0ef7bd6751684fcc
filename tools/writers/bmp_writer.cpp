/*
 * Encodes a QImage in memory as a Windows bitmap, with or without the file header. Both public
 * functions go through buildDib, which rejects conflicting options, settles the palette and
 * channel masks, and encodes the rows into a buffer of their own. The header comes after that,
 * because it records the byte count of the encoded pixels. buildDib also reports where the pixels
 * begin, which writeBmp needs for its file header and writeDib ignores. Options or colours that
 * cannot be written end in std::invalid_argument.
 */
#include "writers/bmp_writer.h"

#include "writers/little_endian.h"

#include <QHash>
#include <stdexcept>

namespace duovak::writers {

namespace {

// A given palette is only checked for length and returned unchanged. Otherwise colours are
// gathered row by row from the top left, with alpha forced to opaque so that pixels differing only
// in alpha share an entry. At 4 bits the limit is 16, and a 17th colour throws.
QList<QRgb> paletteFor(const QImage& image, int bits, const QList<QRgb>& given) {
    const int limit = 1 << bits;
    if (!given.isEmpty()) {
        if (given.size() > limit)
            throw std::invalid_argument("palette larger than the bit depth allows");
        return given;
    }
    QList<QRgb> palette;
    QHash<QRgb, int> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) | 0xFF000000u;
            if (!seen.contains(colour)) {
                if (palette.size() == limit)
                    throw std::invalid_argument("image has more colours than the bit depth allows");
                seen.insert(colour, int(palette.size()));
                palette.append(colour);
            }
        }
    // An image without pixels still gets one black entry, so an indexed bitmap never has an empty
    // palette.
    if (palette.isEmpty())
        palette.append(0xFF000000u);
    return palette;
}

// Palette indices of one row.
std::vector<int> indexRow(const QImage& image, int y, const QList<QRgb>& palette) {
    std::vector<int> row(size_t(image.width()));
    for (int x = 0; x < image.width(); ++x) {
        // The lookup forces alpha to 255, so entries of a given palette must be opaque to match at
        // all. When a colour is listed twice, the lower index is used.
        const qsizetype index = palette.indexOf(image.pixel(x, y) | 0xFF000000u);
        if (index < 0)
            throw std::invalid_argument("image colour missing from the palette");
        row[size_t(x)] = int(index);
    }
    return row;
}

// Counts from start, not from the beginning of the buffer, so what was written earlier does not
// affect the padding. A row of 10 bytes gets 2 zeros.
void padTo4(QByteArray& out, qsizetype start) {
    while ((out.size() - start) % 4 != 0)
        out.append('\0');
}

// Packs indices with the leftmost pixel in the highest bits. At 4 bits the indices 1, 2, 3 give
// 0x12 and 0x30, then two zeros of padding. The depth must divide 8, because a byte is written
// only when used is exactly 8.
void packRow(QByteArray& out, const std::vector<int>& indices, int bits) {
    const qsizetype start = out.size();
    int acc = 0;
    int used = 0;
    for (int index : indices) {
        acc = (acc << bits) | index;
        used += bits;
        if (used == 8) {
            out.append(char(acc));
            acc = 0;
            used = 0;
        }
    }
    if (used > 0)
        out.append(char(acc << (8 - used)));
    padTo4(out, start);
}

// Runs of one value become encoded pairs, stretches of differing values
// absolute runs; each row ends with an end-of-line, the last with
// end-of-bitmap.
void rleRow(QByteArray& out, const std::vector<int>& row, int bits) {
    // In RLE8 the row 1 2 3 3 3 becomes the pairs 01 01, 01 02, 03 03, while 1 2 3 4 becomes the
    // absolute run 00 04 01 02 03 04. The end-of-line codes are appended by buildDib.
    const size_t n = row.size();
    size_t x = 0;
    // Length of the run of one value at i (RLE4 runs could alternate two
    // values; plain runs are enough for a valid stream).
    auto runAt = [&](size_t i) {
        // A run stops at 255 because its length has to fit in one byte; a longer one continues as
        // a new pair.
        size_t j = i + 1;
        while (j < n && j - i < 255 && row[j] == row[i])
            ++j;
        return j - i;
    };
    while (x < n) {
        size_t run = runAt(x);
        // With fewer than three pixels left an absolute run is impossible, so they go out as pairs
        // even when they differ.
        if (run >= 3 || n - x < 3) {
            run = std::min(run, n - x);
            out.append(char(run));
            // An RLE4 pair alternates between its two nibbles, so both hold the same index to give
            // one solid colour.
            out.append(char(bits == 8 ? row[x] : (row[x] << 4) | row[x]));
            x += run;
            continue;
        }
        // Absolute run up to the next run of three or more.
        size_t end = x;
        while (end < n && end - x < 255 && (runAt(end) < 3 || end == x))
            ++end;
        const size_t count = end - x;
        // After a zero byte the counts 0, 1 and 2 mean end of line, end of bitmap and a position
        // jump. A stretch of one or two pixels is therefore written as pairs of length 1.
        if (count < 3) {
            for (size_t i = x; i < end; ++i) {
                out.append(char(1));
                out.append(char(bits == 8 ? row[i] : row[i] << 4));
            }
            x = end;
            continue;
        }
        out.append('\0');
        out.append(char(count));
        const qsizetype start = out.size();
        if (bits == 8) {
            for (size_t i = x; i < end; ++i)
                out.append(char(row[i]));
        } else {
            // Two pixels share a byte, the left one in the high nibble; an odd last pixel gets a
            // zero beside it.
            for (size_t i = x; i < end; i += 2)
                out.append(char((row[i] << 4) | (i + 1 < end ? row[i + 1] : 0)));
        }
        // Absolute runs must fill whole 16-bit words. The count leaves out the filler: five RLE8
        // indices take five bytes and one zero.
        if ((out.size() - start) % 2 != 0)
            out.append('\0');
        x = end;
    }
}

struct Masks {
    quint32 red = 0, green = 0, blue = 0, alpha = 0;
};

// Position of the lowest set bit, 5 for 0x07E0. The test for a zero mask is what ends the loop
// when no bit is set.
int shiftOf(quint32 mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales each 8-bit channel to the width of its mask, rounding to the nearest step. For 128 under
// 0x7C00 the maximum is 31, (128 * 31 + 127) / 255 gives 16, and shifting by 10 gives 0x4000. A
// zero mask contributes nothing, which is how alpha is left out. Masks must be contiguous.
quint32 packMasked(QRgb colour, const Masks& masks) {
    auto channel = [](int value, quint32 mask) -> quint32 {
        if (!mask)
            return 0;
        const int shift = shiftOf(mask);
        const quint32 max = mask >> shift;
        return ((quint32(value) * max + 127) / 255) << shift;
    };
    return channel(qRed(colour), masks.red) | channel(qGreen(colour), masks.green) |
           channel(qBlue(colour), masks.blue) | channel(qAlpha(colour), masks.alpha);
}

// The DIB and the offset of its pixels from its start.
QByteArray buildDib(const QImage& source, const BmpOptions& options, qsizetype& pixelOffset) {
    const int bits = options.bitsPerPixel;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    // The checks from here on run before any encoding, and the code below relies on them: RLE
    // implies an indexed depth and bottom-up rows, bitfields imply 16 or 32 bits.
    if (!indexed && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument("unsupported bit depth");
    const bool core = options.header == BmpHeader::Core;
    const bool rle =
        options.compression == BmpCompression::Rle4 || options.compression == BmpCompression::Rle8;
    const bool bitfields = options.compression == BmpCompression::Bitfields;
    if (options.compression == BmpCompression::Rle4 && bits != 4)
        throw std::invalid_argument("RLE4 needs 4 bits");
    if (options.compression == BmpCompression::Rle8 && bits != 8)
        throw std::invalid_argument("RLE8 needs 8 bits");
    if (bitfields && bits != 16 && bits != 32)
        throw std::invalid_argument("bitfields need 16 or 32 bits");
    if (core && (options.compression != BmpCompression::None || bits == 16 || bits == 32))
        throw std::invalid_argument("the core header knows no compression, 16 or 32 bits");
    if (rle && options.topDown)
        throw std::invalid_argument("compressed bitmaps are bottom-up");
    if (options.alphaMask && (!bitfields || bits != 32 ||
                              (options.header != BmpHeader::V4 && options.header != BmpHeader::V5)))
        throw std::invalid_argument("an alpha mask needs 32-bit bitfields in a V4 or V5 header");

    // ARGB32 stores each pixel as a QRgb, which lets the row loop read scan lines directly.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // The palette is settled even when options.pixelData replaces the pixels, so the image's
    // colours still have to fit the depth if no palette is given.
    const QList<QRgb> palette = indexed ? paletteFor(image, bits, options.palette) : QList<QRgb>{};

    Masks masks;
    if (bits == 16) {
        // Without bitfields no masks are written and readers take 16-bit pixels as 5-5-5, so
        // rgb565 has an effect only together with bitfields.
        masks = options.rgb565 && bitfields ? Masks{0xF800, 0x07E0, 0x001F, 0}
                                            : Masks{0x7C00, 0x03E0, 0x001F, 0};
    } else if (bits == 32) {
        masks = Masks{0x00FF0000, 0x0000FF00, 0x000000FF, options.alphaMask ? 0xFF000000u : 0u};
    }

    // Pixels, bottom-up unless top-down.
    QByteArray pixels;
    // Ready-made pixels are taken byte for byte, with no padding, end codes or length check.
    if (options.pixelData) {
        pixels = *options.pixelData;
    } else {
        for (int i = 0; i < height; ++i) {
            const int y = options.topDown ? i : height - 1 - i;
            if (indexed) {
                const auto row = indexRow(image, y, palette);
                if (rle)
                    rleRow(pixels, row, bits);
                else
                    packRow(pixels, row, bits);
                if (rle) {
                    pixels.append('\0');
                    pixels.append(char(i == height - 1 ? 1 : 0));
                }
                continue;
            }
            const qsizetype start = pixels.size();
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb colour = line[x];
                if (bits == 16) {
                    put16(pixels, packMasked(colour, masks));
                } else {
                    // Blue, green, red, alpha is the little-endian byte order of the 32-bit masks
                    // above, so packMasked is not needed here. The alpha byte is stored even when
                    // no alpha mask declares it.
                    pixels.append(char(qBlue(colour)));
                    pixels.append(char(qGreen(colour)));
                    pixels.append(char(qRed(colour)));
                    if (bits == 32)
                        pixels.append(char(qAlpha(colour)));
                }
            }
            // Matters for 16 and 24 bits: three pixels of 24 bits take 9 bytes and are padded to
            // 12. Rows of 32-bit pixels are already aligned.
            padTo4(pixels, start);
        }
    }

    QByteArray out;
    const quint32 compression = options.compression == BmpCompression::Rle8   ? 1
                                : options.compression == BmpCompression::Rle4 ? 2
                                : bitfields                                   ? 3
                                                                              : 0;
    if (core) {
        put32(out, 12);
        put16(out, quint32(width));
        put16(out, quint32(height));
        put16(out, 1);
        put16(out, quint32(bits));
        // The core header has no colour count: the palette is always full.
        const int entries = indexed ? 1 << bits : 0;
        // Missing entries are filled with black up to 2, 16 or 256, since readers find the pixels
        // by assuming a full table.
        for (int i = 0; i < entries; ++i) {
            const QRgb colour = i < palette.size() ? palette[i] : 0xFF000000u;
            out.append(char(qBlue(colour)));
            out.append(char(qGreen(colour)));
            out.append(char(qRed(colour)));
        }
        pixelOffset = out.size();
        return out + pixels;
    }
    const quint32 headerSize = options.header == BmpHeader::Info ? 40
                               : options.header == BmpHeader::V4 ? 108
                                                                 : 124;
    put32(out, headerSize);
    put32(out, quint32(width));
    // A negative height, stored in two's complement, tells readers that the first row is the top
    // one.
    put32(out, quint32(options.topDown ? -height : height));
    put16(out, 1);
    put16(out, quint32(bits));
    put32(out, compression);
    put32(out, quint32(pixels.size()));
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    // Has to equal the number of entries written below; it is 0 for depths without a palette.
    put32(out, quint32(palette.size()));
    put32(out, 0);
    // V4 and V5 hold the masks inside the header, while the 40-byte header is followed by three of
    // them. The fields here bring 40 bytes to 40 + 16 + 4 + 48 = 108, and four more make 124.
    if (headerSize > 40) {
        put32(out, bitfields ? masks.red : 0);
        put32(out, bitfields ? masks.green : 0);
        put32(out, bitfields ? masks.blue : 0);
        put32(out, bitfields ? masks.alpha : 0);
        put32(out, 0x73524742); // 'sRGB'
        for (int i = 0; i < 9 + 3; ++i)
            put32(out, 0); // end points and gamma, unused for sRGB
        if (headerSize == 124)
            for (int i = 0; i < 4; ++i)
                put32(out, i == 0 ? 4 : 0); // intent: perceptual; no profile
    } else if (bitfields) {
        put32(out, masks.red);
        put32(out, masks.green);
        put32(out, masks.blue);
    }
    for (QRgb colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
    // For a 40-byte header with three palette entries this is 40 + 3 * 4 = 52.
    pixelOffset = out.size();
    return out + pixels;
}

} // namespace

QByteArray writeDib(const QImage& image, const BmpOptions& options) {
    qsizetype pixelOffset = 0;
    return buildDib(image, options, pixelOffset);
}

// The offset in the file header counts from the start of the file, so 14 is added to the one
// buildDib reports: 24-bit pixels behind a 40-byte header start at 54.
QByteArray writeBmp(const QImage& image, const BmpOptions& options) {
    qsizetype pixelOffset = 0;
    const QByteArray dib = buildDib(image, options, pixelOffset);
    QByteArray out;
    out.append("BM");
    put32(out, quint32(14 + dib.size()));
    put32(out, 0);
    put32(out, quint32(14 + pixelOffset));
    return out + dib;
}

} // namespace duovak::writers
