// Writes the seed corpora of the bitmap and icon fuzz targets
// (fuzz/corpus/bmp, fuzz/corpus/ico): one small file per layout the decoders
// know. Usage: make_bmp_ico_corpus [SOURCE_ROOT]
#include "drawing/generator.h"
#include "writers/bmp_writer.h"
#include "writers/ico_writer.h"

using namespace duovak::writers;

namespace {

// The index is taken modulo `colours`, which must be 1 to 4: 0 would divide by zero, and 5 could
// read past the palette.
QImage pattern(QSize size, int colours, bool alpha) {
    static const QRgb palette[] = {0xFFFF0000, 0xFF000000, 0xFF0000FF, 0xFFFFFFFF};
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // The left half holds runs of three pixels, while with 2 or 4 colours each pixel of
            // the right half differs from the next, so run-length coding meets both cases. Row 0
            // of an 11-pixel-wide image in 4 colours takes entries 0 0 0 1 1 1 0 1 0 1 0.
            QRgb colour = palette[(x < size.width() / 2 ? x / 3 + y : x * x + y) % colours];
            if (alpha && x < 3 && y < 3)
                colour = 0;
            image.setPixel(x, y, colour);
        }
    return image;
}

void generate(const QString& root) {
    const QString bmpDir = root + "/fuzz/corpus/bmp";
    const QString icoDir = root + "/fuzz/corpus/ico";
    struct Bmp {
        const char* name;
        int bits;
        BmpHeader header;
        BmpCompression compression;
        // The flags default to false, so a table row lists them only as far as the last one it
        // sets.
        bool topDown = false;
        bool rgb565 = false;
        bool alphaMask = false;
    };
    const Bmp bmps[] = {
        {"pal1", 1, BmpHeader::Info, BmpCompression::None},
        {"pal4", 4, BmpHeader::Info, BmpCompression::None},
        {"pal8", 8, BmpHeader::Info, BmpCompression::None},
        {"rle4", 4, BmpHeader::Info, BmpCompression::Rle4},
        {"rle8", 8, BmpHeader::Info, BmpCompression::Rle8},
        {"rgb16", 16, BmpHeader::Info, BmpCompression::None},
        {"rgb16-565", 16, BmpHeader::Info, BmpCompression::Bitfields, false, true},
        {"rgb24", 24, BmpHeader::Info, BmpCompression::None},
        {"rgb24-topdown", 24, BmpHeader::Info, BmpCompression::None, true},
        {"rgb32", 32, BmpHeader::Info, BmpCompression::None},
        {"rgb32bf", 32, BmpHeader::Info, BmpCompression::Bitfields},
        {"rgba32-v5", 32, BmpHeader::V5, BmpCompression::Bitfields, false, false, true},
        {"pal8-v4", 8, BmpHeader::V4, BmpCompression::None},
        {"core8", 8, BmpHeader::Core, BmpCompression::None},
        {"core24", 24, BmpHeader::Core, BmpCompression::None},
    };
    for (const Bmp& b : bmps) {
        BmpOptions options;
        options.bitsPerPixel = b.bits;
        options.header = b.header;
        options.compression = b.compression;
        options.topDown = b.topDown;
        options.rgb565 = b.rgb565;
        options.alphaMask = b.alphaMask;
        // One bit can index only two colours, hence the smaller palette. A width of 11 makes most
        // depths need row padding, as BMP rows end on a multiple of 4 bytes: 33 bytes become 36 at
        // 24 bits.
        const QImage image = pattern(QSize(11, 6), b.bits == 1 ? 2 : 4, false);
        // QFile does not create directories, so both corpus directories must exist; the first
        // failed write throws and ends the run, leaving earlier files in place.
        duovak::drawing::writeFile(bmpDir + "/" + b.name + ".bmp", writeBmp(image, options));
    }
    // Two colours, because this image is also written at 1 bit per pixel.
    const QImage small = pattern(QSize(8, 8), 2, true);
    const QImage medium = pattern(QSize(16, 16), 4, true);
    duovak::drawing::writeFile(icoDir + "/pal1.ico", writeIco({{small, 1}}));
    duovak::drawing::writeFile(icoDir + "/pal4-32x32.ico",
                               writeIco({{pattern(QSize(32, 32), 4, true), 4}}));
    duovak::drawing::writeFile(icoDir + "/pal8.ico", writeIco({{medium, 8}}));
    duovak::drawing::writeFile(icoDir + "/rgb24.ico", writeIco({{medium, 24}}));
    duovak::drawing::writeFile(icoDir + "/rgba32.ico", writeIco({{medium, 32}}));
    duovak::drawing::writeFile(icoDir + "/png.ico", writeIco({{medium, 32, true}}));
    // Mixes sizes and depths in one icon, and repeats each size, so that a reader has to choose
    // between entries of equal dimensions.
    duovak::drawing::writeFile(
        icoDir + "/several.ico",
        writeIco({{small, 4}, {medium, 32}, {medium, 8}, {small, 32, true}}));
}

} // namespace

int main(int argc, char** argv) {
    return duovak::drawing::runGenerator(argc, argv, "make_bmp_ico_corpus",
                                         QStringLiteral(DUOVAK_SOURCE_ROOT), generate);
}
