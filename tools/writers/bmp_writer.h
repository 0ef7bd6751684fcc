#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <optional>

namespace duovak::writers {

// The info header a bitmap is written with.
enum class BmpHeader {
    Core, // OS/2 BITMAPCOREHEADER: 12 bytes, 16-bit sizes, 3-byte palette entries
    Info, // BITMAPINFOHEADER: 40 bytes
    V4,   // BITMAPV4HEADER: 108 bytes, masks inside the header
    V5,   // BITMAPV5HEADER: 124 bytes
};

enum class BmpCompression {
    None,      // BI_RGB
    Rle4,      // BI_RLE4, 4 bits only
    Rle8,      // BI_RLE8, 8 bits only
    Bitfields, // BI_BITFIELDS, 16 and 32 bits
};

struct BmpOptions {
    int bitsPerPixel = 24; // 1, 4, 8 (palette), 16, 24 or 32
    BmpHeader header = BmpHeader::Info;
    BmpCompression compression = BmpCompression::None;
    bool rgb565 = false;    // 16 bits with bitfields: 5-6-5 instead of 5-5-5
    bool alphaMask = false; // 32 bits with bitfields: an alpha mask (V4/V5 only)
    bool topDown = false;   // negative height, first row first
    // The palette for 1, 4 and 8 bits; when empty, the image's own colours in
    // order of first appearance (at most 2^bits of them).
    QList<QRgb> palette;
    // Written instead of the encoded pixels, for hand-made pixel streams.
    std::optional<QByteArray> pixelData;
};

// A complete .bmp file: file header, info header, palette or masks, pixels.
// Throws std::invalid_argument for options that cannot be written.
QByteArray writeBmp(const QImage& image, const BmpOptions& options = {});

// The same without the 14-byte file header: the device-independent bitmap
// that icons hold.
QByteArray writeDib(const QImage& image, const BmpOptions& options = {});

} // namespace duovak::writers
