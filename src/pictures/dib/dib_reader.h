#pragma once

#include "core/error.h"
#include "pictures/byte_reader.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <array>
#include <vector>

namespace duovak {

// Raised for a device-independent bitmap whose content makes no sense; each
// decoder turns it into its own message.
struct DibInvalid {};

// The fields of a DIB's info header as its bytes give them, not yet judged:
// .bmp and .ico files and metafiles each accept a different set of them.
struct DibFields {
    quint32 headerSize = 0;
    bool core = false; // OS/2 1.x: 16-bit sizes, 3-byte palette entries
    qint64 width = 0;
    qint64 height = 0; // negative for top-down rows
    int planes = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    qint32 xDensity = 0;
    qint32 yDensity = 0;
    quint32 colours = 0;
    // Masks of red, green, blue and alpha inside the header (52 bytes on);
    // readTrailingMasks adds those that follow a 40-byte header.
    std::array<quint32, 4> masks{};
};

// The header of a device-independent bitmap, checked, as the pixel decoder
// takes it.
struct DibHeader {
    enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, AlphaBitfields = 6 };

    DibHeader() = default;
    // The fields that need no judging; the size and rows are the caller's.
    explicit DibHeader(const DibFields& f)
        : headerSize(f.headerSize), core(f.core), bitsPerPixel(f.bitsPerPixel),
          compression(f.compression), imageSize(f.imageSize), masks(f.masks) {}

    quint32 headerSize = 0;
    bool core = false; // OS/2 1.x: 3-byte palette entries
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = Rgb;
    quint32 imageSize = 0;
    // Masks of red, green, blue and alpha for 16 and 32 bits.
    std::array<quint32, 4> masks{};
    // Where the palette starts, from the start of the DIB (after any masks
    // that follow the header), and how many entries the file holds there.
    qint64 paletteOffset = 0;
    qint64 paletteEntries = 0;

    bool indexed() const { return bitsPerPixel <= 8; }
    int entryBytes() const { return core ? 3 : 4; }
    bool rle() const { return compression == Rle8 || compression == Rle4; }
    QSize size() const { return {width, height}; }
    // Bytes of one uncompressed row, padded to four bytes.
    qint64 stride() const { return ((qint64(width) * bitsPerPixel + 31) / 32) * 4; }
};

// Reads the header at the reader's position (the start of the DIB), leaving
// the reader after it. Throws DibInvalid for a header size that is of no
// known kind or that `acceptSize` refuses, BytesEnded where the bytes end.
DibFields readDibFields(ByteReader& reader, bool (*acceptSize)(quint32));

// The masks after a 40-byte header that names bit fields, read at the
// reader's position into `fields`. Throws BytesEnded.
void readTrailingMasks(ByteReader& reader, DibFields& fields);

// The same, checked by the rules of bitmap and icon files; sets the default
// masks of uncompressed 16 and 32 bits. Throws DibInvalid or BytesEnded.
DibHeader readDibHeader(ByteReader& reader);

// Whether masks are each one run of bits, none sharing a bit, and within 16
// bits for 16-bit pixels.
bool validMasks(std::array<quint32, 4> masks, int bitsPerPixel);

// A palette entry: blue, green, red (and a reserved byte).
inline QRgb dibColour(const uchar* entry) {
    return qRgb(entry[2], entry[1], entry[0]);
}

// The palette: `entries` entries at `reader`'s position. Throws BytesEnded.
std::vector<QRgb> readDibPalette(ByteReader& reader, const DibHeader& header, qint64 entries);

// Runs the decode of a whole DIB-based file and turns the readers' failures
// into the decoder's Error: a file that ends early is "Stream read error",
// content that makes no sense is `invalidMessage`.
template <typename Decode>
auto decodeDibFile(Decode decode, const char* invalidMessage) -> decltype(decode()) {
    try {
        return decode();
    } catch (const BytesEnded&) {
        throw Error("Stream read error");
    } catch (const DibInvalid&) {
        throw Error(invalidMessage);
    }
}

} // namespace duovak
