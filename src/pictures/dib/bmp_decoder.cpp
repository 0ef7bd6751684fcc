// Windows bitmap files: a 14-byte file header in front of a DIB.
#include "pictures/decoders.h"
#include "pictures/dib/bitmap_picture.h"
#include "pictures/dib/dib_reader.h"

namespace duovak {

namespace {

constexpr qint64 FileHeaderBytes = 14;
// 64 million pixels: a quarter of a gigabyte decoded.
constexpr qint64 MaxPixels = qint64(1) << 26;
// Run-length streams can leave pixels out, so their size says little about
// the picture's; past this many pixels we want a stream that could plausibly
// fill them (255 pixels per two bytes is the best an encoded run can do).
constexpr qint64 FreeRlePixels = qint64(1) << 20;
constexpr qint64 RlePixelsPerByte = 128;

std::unique_ptr<Picture> decode(const QByteArray& bytes) {
    ByteReader reader(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    reader.need(2);
    if (bytes[0] != 'B' || bytes[1] != 'M')
        throw DibInvalid{};
    reader.skip(2);
    const quint32 fileSize = reader.u32();
    reader.skip(4); // reserved
    const quint32 pixelOffset = reader.u32();
    // A file shorter than its header says has lost its end.
    if (fileSize > bytes.size())
        throw BytesEnded{};

    DibHeader header = readDibHeader(reader);
    if (qint64(header.width) * header.height > MaxPixels)
        throw DibInvalid{};

    const qint64 paletteStart = FileHeaderBytes + header.paletteOffset;
    if (pixelOffset < paletteStart)
        throw DibInvalid{};
    // Some writers cut the palette short; the pixel offset says where.
    const qint64 entries =
        std::min(header.paletteEntries, (pixelOffset - paletteStart) / header.entryBytes());
    reader.seek(paletteStart);
    const std::vector<QRgb> palette = readDibPalette(reader, header, entries);

    reader.seek(pixelOffset);
    qint64 available = reader.remaining();
    if (header.imageSize > available)
        throw BytesEnded{};
    if (header.rle()) {
        if (header.imageSize)
            available = header.imageSize;
        const qint64 pixels = qint64(header.width) * header.height;
        if (pixels > FreeRlePixels && pixels > available * RlePixelsPerByte)
            throw DibInvalid{};
    }
    // Every pixel is checked now, so a bad one is a load's error; the
    // picture decodes later, only to the sizes it is drawn at.
    const DibPixels pixels{reader.here(), available};
    checkDibPixels(header, palette, pixels);
    return std::make_unique<BitmapPicture>(bytes, header, palette, reader.position(), available);
}

} // namespace

std::unique_ptr<Picture> decodeBitmap(const QByteArray& bytes) {
    // Bitmaps are drawn opaque, whatever their alpha bits say.
    return decodeDibFile([&] { return decode(bytes); }, "Bitmap image is not valid");
}

} // namespace duovak
