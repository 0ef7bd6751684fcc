// Windows icon files: a directory of images, each a DIB with an AND mask or
// a PNG stream. The image shown is the largest that fits a cell.
#include "pictures/decoders.h"
#include "pictures/dib/dib_pixels.h"
#include "pictures/dib/icon_choice.h"
#include "pictures/raster_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace duovak {

namespace {

constexpr qint64 DirectoryHeaderBytes = 6;
constexpr qint64 EntryBytes = 16;
// Icons are at most 256 pixels a side; this leaves room for odd ones and
// bounds what a header can make us allocate.
constexpr int MaxIconSide = 1024;
constexpr qint64 MaxDeflateRatio = 1032;
constexpr uchar PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Entry {
    const uchar* data = nullptr;
    qint64 size = 0;
    bool png = false;
    IconCandidate candidate;
};

bool isPng(const uchar* data, qint64 size) {
    return size >= 8 && std::equal(PngSignature, PngSignature + 8, data);
}

// Size and depth from the image's own header, not from the directory, which
// is often wrong about the depth.
IconCandidate describe(const Entry& entry) {
    ByteReader reader(entry.data, entry.size);
    IconCandidate candidate;
    if (entry.png) {
        // Signature, chunk length, "IHDR", width, height, bit depth, colour type.
        reader.skip(8 + 4);
        const quint32 type = reader.u32();
        if (type != 0x52444849u) // "IHDR" read little-endian
            throw DibInvalid{};
        auto big32 = [&] {
            const quint32 v = reader.u32();
            return qint64((v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24));
        };
        const qint64 width = big32();
        const qint64 height = big32();
        const int depth = reader.u8();
        const int colourType = reader.u8();
        const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
        if (width < 1 || height < 1 || width > MaxIconSide || height > MaxIconSide)
            throw DibInvalid{};
        candidate = {QSize(int(width), int(height)), depth * channels};
    } else {
        const DibHeader header = readDibHeader(reader);
        // The height counts the colour rows and the mask rows.
        const int height = header.height / 2;
        if (header.rle() || header.topDown || height < 1 || header.width > MaxIconSide ||
            height > MaxIconSide)
            throw DibInvalid{};
        candidate = {QSize(header.width, height), header.bitsPerPixel};
    }
    return candidate;
}

QImage decodePng(const Entry& entry) {
    // Deflate packs at most 1032 bytes into one, so a stream shorter than
    // that share of its pixels cannot hold them: refused before the reader
    // allocates what the header claims.
    const QSize size = entry.candidate.size;
    if (entry.size * MaxDeflateRatio <
        qint64(size.width()) * size.height() * entry.candidate.bitsPerPixel / 8)
        throw DibInvalid{};
    // Qt's PNG reader sits on libpng; the size was checked above, and the
    // allocation limit backs that up.
    QByteArray copy =
        QByteArray::fromRawData(reinterpret_cast<const char*>(entry.data), qsizetype(entry.size));
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(16);
    QImage image = reader.read();
    if (image.isNull() || image.size() != entry.candidate.size)
        throw DibInvalid{};
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage decodeBitmapImage(const Entry& entry) {
    ByteReader reader(entry.data, entry.size);
    DibHeader header = readDibHeader(reader);
    header.height = entry.candidate.size.height();
    const std::vector<QRgb> palette = readDibPalette(reader, header, header.paletteEntries);
    const DibPixels pixels{reader.here(), reader.remaining()};
    // Only 32-bit images carry alpha of their own; the mask may add it to any.
    QImage image =
        decodeDibPixels(header, palette, pixels, header.bitsPerPixel == 32, header.size())
            .convertToFormat(QImage::Format_ARGB32);

    // The AND mask follows the colours: 1 bit a pixel, rows padded to four
    // bytes, bottom row first. A set bit is transparent.
    const qint64 colourBytes = header.stride() * header.height;
    const qint64 maskStride = ((qint64(header.width) + 31) / 32) * 4;
    const qint64 maskBytes = maskStride * header.height;
    const bool hasMask = pixels.size - colourBytes >= maskBytes;

    bool anyAlpha = false;
    if (header.bitsPerPixel == 32)
        for (int y = 0; y < image.height() && !anyAlpha; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 0) {
                    anyAlpha = true;
                    break;
                }
        }
    if (anyAlpha)
        return image; // the alpha channel says it all; the mask is for old systems
    if (!hasMask) {
        // Without a mask only a 32-bit image has its own transparency.
        if (header.bitsPerPixel == 32)
            return image;
        throw BytesEnded{};
    }
    const uchar* mask = pixels.data + colourBytes;
    for (int row = 0; row < header.height; ++row) {
        const uchar* bits = mask + maskStride * row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(header.height - 1 - row));
        for (int x = 0; x < header.width; ++x) {
            const bool clear = bits[x / 8] & (0x80 >> (x % 8));
            line[x] = clear ? 0u : (line[x] | 0xFF000000u);
        }
    }
    return image;
}

QImage decode(const QByteArray& bytes, QSize target) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    ByteReader reader(data, bytes.size());
    const quint16 reserved = reader.u16();
    const quint16 type = reader.u16();
    const quint16 count = reader.u16();
    if (reserved != 0 || type != 1 || count == 0)
        throw DibInvalid{};
    reader.need(EntryBytes * count);
    const qint64 directoryEnd = DirectoryHeaderBytes + EntryBytes * count;

    std::vector<Entry> entries(count);
    std::vector<IconCandidate> candidates;
    for (Entry& entry : entries) {
        reader.skip(8); // width, height, colours, reserved, planes, bits: the image says
        const quint32 size = reader.u32();
        const quint32 offset = reader.u32();
        if (offset < directoryEnd || size == 0)
            throw DibInvalid{};
        // An image that runs past the end of the file: the file lost its end.
        if (qint64(offset) + size > bytes.size())
            throw BytesEnded{};
        entry.data = data + offset;
        entry.size = size;
        entry.png = isPng(entry.data, entry.size);
    }
    // From here on every read stays inside an image's own bytes: running out
    // there is bad content, not a short file.
    try {
        for (Entry& entry : entries) {
            entry.candidate = describe(entry);
            candidates.push_back(entry.candidate);
        }
        const Entry& chosen = entries[chooseIconImage(candidates, target)];
        return chosen.png ? decodePng(chosen) : decodeBitmapImage(chosen);
    } catch (const BytesEnded&) {
        throw DibInvalid{};
    }
}

} // namespace

std::unique_ptr<Picture> decodeIcon(const QByteArray& bytes, QSize target) {
    QImage image = decodeDibFile([&] { return decode(bytes, target); }, "Icon image is not valid");
    return std::make_unique<RasterPicture>(Picture::Kind::Icon, std::move(image));
}

} // namespace duovak
