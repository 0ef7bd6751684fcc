// Windows bitmap files: a 14-byte file header in front of a DIB.
#include "pictures/decoders.h"
#include "pictures/dib/bitmap_picture.h"
#include "pictures/dib/dib_reader.h"

namespace duovak {

namespace {

constexpr qint64 FileHeaderBytes = 14;
// Enough for every header, its masks and a palette of any depth, should the
// pixel offset not say more.
constexpr qint64 HeadBytes = qint64(1) << 16;
// 64 million pixels: a quarter of a gigabyte decoded.
constexpr qint64 MaxPixels = qint64(1) << 26;
// Run-length streams can leave pixels out, so their size says little about
// the picture's; past this many pixels we want a stream that could plausibly
// fill them (255 pixels per two bytes is the best an encoded run can do).
constexpr qint64 FreeRlePixels = qint64(1) << 20;
constexpr qint64 RlePixelsPerByte = 128;

// The headers and the palette are read from the start of the file, up to
// the pixels; the pixels themselves only where their check needs them, so a
// large uncompressed bitmap costs its headers and its size here.
std::unique_ptr<Picture> decode(std::shared_ptr<const ByteSource> file) {
    if (file->size() > PictureFile::MaxFileBytes)
        throw Error("Stream read error"); // no bitmap is this large
    QByteArray head;
    qint64 size = 0;
    if (const char* data = file->data()) {
        head = QByteArray::fromRawData(data, qsizetype(file->size()));
        size = head.size();
    } else if (file->size() < HeadBytes) {
        // A small file is read whole and kept in memory: also one whose
        // size the system does not know (it says 0).
        head = readToEnd(*file);
        size = head.size();
        file = std::make_shared<MemoryBytes>(head);
    } else {
        head = readBytes(*file, 0, HeadBytes);
        const qint64 pixelOffset =
            head.size() < FileHeaderBytes
                ? 0
                : ByteReader(reinterpret_cast<const uchar*>(head.constData()), head.size()).u32(10);
        if (pixelOffset > head.size())
            head = readBytes(*file, 0, std::min(file->size(), pixelOffset));
        // Where the file ended early (it shrank since it opened), all of
        // it is in `head`.
        size = head.size() < HeadBytes ? head.size() : file->size();
    }

    ByteReader reader(reinterpret_cast<const uchar*>(head.constData()), head.size());
    reader.need(2);
    if (head[0] != 'B' || head[1] != 'M')
        throw DibInvalid{};
    reader.skip(2);
    const quint32 fileSize = reader.u32();
    reader.skip(4); // reserved
    const quint32 pixelOffset = reader.u32();
    // A file shorter than its header says has lost its end.
    if (fileSize > size)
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

    if (pixelOffset > size)
        throw BytesEnded{};
    qint64 available = size - pixelOffset;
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
    if (checkReadsPixels(header, palette)) {
        const QByteArray pixels = readBytes(*file, pixelOffset, available);
        if (pixels.size() < available)
            throw Error("Stream read error"); // the file shrank since it opened
        checkDibPixels(header, palette,
                       {reinterpret_cast<const uchar*>(pixels.constData()), available});
    } else {
        checkDibRows(header, available);
    }
    return std::make_unique<BitmapPicture>(std::move(file), header, palette, pixelOffset,
                                           available);
}

} // namespace

std::unique_ptr<Picture> decodeBitmapFile(std::shared_ptr<const ByteSource> file) {
    // Bitmaps are drawn opaque, whatever their alpha bits say.
    return decodeDibFile([&] { return decode(std::move(file)); }, "Bitmap image is not valid");
}

std::unique_ptr<Picture> decodeBitmap(const QByteArray& bytes) {
    return decodeBitmapFile(std::make_shared<MemoryBytes>(bytes));
}

} // namespace duovak
