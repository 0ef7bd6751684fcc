/*
 * Builds an icon file in memory from a list of images. Each image is first encoded on its own, as
 * a PNG stream or as a bitmap with a transparency mask. Only then can the directory be written,
 * since its entries state the size and position of every block. The blocks follow in the same
 * order as the entries.
 */
#include "writers/ico_writer.h"

#include "writers/bmp_writer.h"
#include "writers/little_endian.h"

#include <QBuffer>
#include <stdexcept>

namespace duovak::writers {

namespace {

// Overwrites four bytes already in the buffer, low byte first; at + 4 must not exceed its size.
void set32(QByteArray& out, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

bool transparent(QRgb colour) {
    return qAlpha(colour) < 128;
}

// The XOR bitmap followed by the AND mask, with the height doubled as icons
// have it. Transparent pixels are black in the XOR bitmap.
QByteArray iconDib(const QImage& source, int bits) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    QImage colours = image;
    // Below 32 bits transparency lives in the mask alone. Painting those pixels black also makes
    // them share one palette entry instead of using up several. The alpha in image stays untouched
    // for the mask below.
    if (bits != 32)
        for (int y = 0; y < colours.height(); ++y)
            for (int x = 0; x < colours.width(); ++x) {
                const QRgb pixel = colours.pixel(x, y);
                colours.setPixel(x, y, transparent(pixel) ? 0xFF000000u : pixel | 0xFF000000u);
            }
    BmpOptions options;
    options.bitsPerPixel = bits;
    QByteArray dib = writeDib(colours, options);
    // Offsets 8 and 20 are the height and image size fields of the 40-byte header that writeDib
    // produces by default. A 32-pixel icon states 64.
    set32(dib, 8, quint32(2 * image.height()));
    set32(dib, 20, 0); // size of image: left to the reader
    // One bit per pixel, rounded up to 4 bytes: a width of 48 gives 8 bytes.
    const int stride = ((image.width() + 31) / 32) * 4;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // A set bit means transparent, leftmost pixel in the highest bit: x = 10 sets 0x20 in byte
        // 1.
        for (int x = 0; x < image.width(); ++x)
            if (transparent(image.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        dib += row;
    }
    return dib;
}

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        throw std::invalid_argument("cannot write PNG");
    return bytes;
}

} // namespace

QByteArray writeIco(const std::vector<IcoImage>& images) {
    if (images.empty() || images.size() > 0xFFFF)
        throw std::invalid_argument("an icon holds 1 to 65535 images");
    std::vector<QByteArray> data;
    for (const IcoImage& entry : images) {
        const QSize size = entry.image.size();
        if (size.isEmpty() || size.width() > 256 || size.height() > 256)
            throw std::invalid_argument("icon images are 1 to 256 pixels a side");
        data.push_back(entry.png ? pngOf(entry.image) : iconDib(entry.image, entry.bitsPerPixel));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon, not cursor
    put16(out, quint32(images.size()));
    // The data starts behind the 6-byte header and 16 bytes per entry, at 38 for two images.
    quint32 offset = quint32(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IcoImage& entry = images[i];
        const int bits = entry.png ? 32 : entry.bitsPerPixel;
        out.append(char(entry.image.width() & 0xFF)); // 256 is written as 0
        out.append(char(entry.image.height() & 0xFF));
        // Holds 2 or 16 for the small palettes; 256 would not fit in a byte, so 8 bits and more
        // give 0.
        out.append(char(bits < 8 ? 1 << bits : 0));
        out.append('\0');
        put16(out, 1);
        put16(out, quint32(bits));
        put32(out, quint32(data[i].size()));
        put32(out, offset);
        offset += quint32(data[i].size());
    }
    for (const QByteArray& bytes : data)
        out += bytes;
    return out;
}

} // namespace duovak::writers
