#pragma once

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

// The header of a device-independent bitmap, as shared by .bmp files and
// the images of .ico files.
struct DibHeader {
    enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3, AlphaBitfields = 6 };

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
    // Bytes of one uncompressed row, padded to four bytes.
    qint64 stride() const { return ((qint64(width) * bitsPerPixel + 31) / 32) * 4; }
};

// Reads and checks the header at the reader's position (the start of the
// DIB), and the masks that may follow it. Throws DibInvalid or BytesEnded.
DibHeader readDibHeader(ByteReader& reader);

// The palette: `entries` entries at `reader`'s position. Throws BytesEnded.
std::vector<QRgb> readDibPalette(ByteReader& reader, const DibHeader& header, qint64 entries);

struct DibPixels {
    const uchar* data;
    qint64 size; // bytes available from data on
};

// Decodes the pixels into an image of the header's size: ARGB32 with alpha
// from the alpha mask when `keepAlpha`, else opaque RGB32. Undefined
// pixels of compressed bitmaps take palette colour 0. Throws DibInvalid or
// BytesEnded; allocates only once the bytes are known to be there (RLE
// streams are bounded separately by the caller's pixel limits).
QImage decodeDibPixels(const DibHeader& header, const std::vector<QRgb>& palette, DibPixels pixels,
                       bool keepAlpha);

// Runs the decode of a whole DIB-based file and turns the readers' failures
// into the decoder's Error: a file that ends early is "Stream read error",
// content that makes no sense is `invalidMessage`.
QImage decodeDibFile(QImage (*decode)(const QByteArray&), const QByteArray& bytes,
                     const char* invalidMessage);

} // namespace duovak
