// The one DIB reader on its three paths (bitmap files, EMF and WMF bitmap
// records), and bitmaps decoded straight to the size they are drawn at.
#include "pictures/dib/bitmap_picture.h"
#include "pictures/sampling.h"
#include "support/metafile_test_support.h"
#include "support/raster_test_support.h"
#include "writers/bmp_writer.h"
#include "writers/metafile_writer.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace duovak {
namespace {

using testing::put16;
using testing::put32;
using writers::BmpCompression;
using writers::BmpHeader;
using writers::BmpOptions;

// Offsets in a .bmp file with a 40-byte info header.
constexpr int WidthAt = 18;
constexpr int HeightAt = 22;

// A one-pixel 16-bit DIB (no file header) holding `pixel`.
QByteArray sixteenBitDib(quint16 pixel, bool rgb565) {
    BmpOptions o;
    o.bitsPerPixel = 16;
    o.compression = rgb565 ? BmpCompression::Bitfields : BmpCompression::None;
    o.rgb565 = rgb565;
    QByteArray bits(4, '\0');
    put16(bits, 0, pixel);
    o.pixelData = bits;
    return writers::writeDib(QImage(1, 1, QImage::Format_RGB32), o);
}

// A .bmp file around such a DIB.
QByteArray bitmapFile(const QByteArray& dib) {
    QByteArray file = "BM" + QByteArray(12, '\0') + dib;
    put32(file, 2, quint32(file.size()));
    put32(file, 10, quint32(file.size() - 4)); // the pixel is the last four bytes
    return file;
}

// The colour of the pixel through each path.
QRgb throughBitmapFile(const QByteArray& dib) {
    return testing::rasterImage(*decodeBitmap(bitmapFile(dib))).pixel(0, 0);
}

QRgb throughEmf(const QByteArray& dib) {
    writers::EmfWriter w(QRect(0, 0, 20, 20), QRect(0, 0, 529, 529));
    w.stretchDIBits(QRect(0, 0, 20, 20), QSize(1, 1), dib.left(dib.size() - 4), dib.right(4));
    return test::drawInto(*decodeMetafile(w.finish()), QSize(20, 20)).pixel(10, 10);
}

QRgb throughWmf(const QByteArray& dib) {
    writers::WmfWriter w(writers::WmfWriter::Placeable{QRect(0, 0, 20, 20), 96});
    w.setWindowExt(20, 20);
    w.stretchDIB(QRect(0, 0, 20, 20), QSize(1, 1), dib);
    return test::drawInto(*decodeMetafile(w.finish()), QSize(20, 20)).pixel(10, 10);
}

// n-bit channels widen to 8 bits by v * 255 / max, rounded, on every path
// (the metafile path used to truncate: 16 of 31 gave 131, not 132).
TEST(DibPaths, SixteenBitChannelsWidenWithRounding) {
    struct Case {
        bool rgb565;
        quint16 pixel;
        QRgb expected;
    };
    const Case cases[] = {
        {false, 0x7C00, qRgb(255, 0, 0)},    {false, 3 << 10, qRgb(25, 0, 0)},
        {false, 1 << 5, qRgb(0, 8, 0)},      {false, 16, qRgb(0, 0, 132)},
        {true, 1 << 5, qRgb(0, 4, 0)},       {true, 32 << 5, qRgb(0, 130, 0)},
        {true, 0xFFFF, qRgb(255, 255, 255)}, {false, 0x8000, qRgb(0, 0, 0)}, // top bit unused
        {true, 16 << 11, qRgb(132, 0, 0)},   {false, 30 << 10, qRgb(247, 0, 0)},
    };
    const std::pair<const char*, std::function<QRgb(const QByteArray&)>> paths[] = {
        {"bitmap file", throughBitmapFile}, {"EMF", throughEmf}, {"WMF", throughWmf}};
    for (const auto& [path, colourOf] : paths)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(c.pixel));
            EXPECT_EQ(colourOf(sixteenBitDib(c.pixel, c.rgb565)) | 0xFF000000u, c.expected);
        }
}

// Masks that are not each one run of bits: a bitmap file is not valid, a
// metafile leaves the bitmap out and draws the rest.
TEST(DibPaths, BrokenMasksFailFilesAndAreLeftOutOfMetafiles) {
    QByteArray dib = sixteenBitDib(0xFFFF, true);
    ASSERT_EQ(testing::failureOf(decodeBitmap, bitmapFile(dib)), "");
    ASSERT_EQ(qAlpha(throughEmf(dib)), 255);
    put32(dib, 40, 0xF00F); // red: two runs
    EXPECT_EQ(testing::failureOf(decodeBitmap, bitmapFile(dib)), "Bitmap image is not valid");
    EXPECT_EQ(qAlpha(throughEmf(dib)), 0);
    EXPECT_EQ(qAlpha(throughWmf(dib)), 0);
}

// Decoding straight to a size gives exactly the full decode followed by
// dropping (or repeating) rows and columns.
struct SampledCase {
    const char* name;
    BmpOptions options;
    QSize natural;
};

class BitmapSampled : public ::testing::TestWithParam<SampledCase> {};

// Bands and a busy pattern, so that every dropped row or column shows.
QImage busy(QSize size, int colours) {
    static const QRgb palette[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int index = x < size.width() / 2 ? x / 7 + y / 3 : x * x + 3 * y;
            image.setPixel(x, y, palette[index % colours]);
        }
    return image;
}

TEST_P(BitmapSampled, EqualsTheFullDecodeSampled) {
    const SampledCase& c = GetParam();
    const QImage source = busy(c.natural, c.options.bitsPerPixel == 1 ? 2 : 4);
    const auto picture = decodeBitmap(writers::writeBmp(source, c.options));
    const auto& bitmap = dynamic_cast<const BitmapPicture&>(*picture);
    const QImage full = bitmap.imageAt(c.natural);
    ASSERT_EQ(testing::rgbDifferences(full, source), 0);
    const QSize sizes[] = {{97, 97},
                           {1, 1},
                           {c.natural.width(), 1},
                           {1, c.natural.height()},
                           {c.natural.width() / 3, c.natural.height() / 2},
                           {c.natural.width() * 2 + 1, c.natural.height() + 3},
                           {40, 3}};
    for (QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        EXPECT_EQ(bitmap.imageAt(size), sampleImage(full, size));
    }
}

BmpOptions options(int bits, BmpCompression compression = BmpCompression::None,
                   bool topDown = false) {
    BmpOptions o;
    o.bitsPerPixel = bits;
    o.compression = compression;
    o.topDown = topDown;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, BitmapSampled,
    ::testing::Values(
        SampledCase{"pal1", options(1), QSize(211, 150)},
        SampledCase{"pal4", options(4), QSize(300, 97)},
        SampledCase{"pal8", options(8), QSize(97, 300)},
        SampledCase{"rgb16", options(16), QSize(150, 150)},
        SampledCase{"rgb24", options(24), QSize(333, 211)},
        SampledCase{"rgb32", options(32), QSize(98, 96)},
        SampledCase{"rgb24TopDown", options(24, BmpCompression::None, true), QSize(200, 120)},
        SampledCase{"pal8TopDown", options(8, BmpCompression::None, true), QSize(120, 200)},
        SampledCase{"rle4", options(4, BmpCompression::Rle4), QSize(301, 203)},
        SampledCase{"rle8", options(8, BmpCompression::Rle8), QSize(203, 301)},
        SampledCase{"rle8Small", options(8, BmpCompression::Rle8), QSize(5, 3)}),
    [](const auto& test) { return std::string(test.param.name); });

// Hand-made RLE8 of 8 x 6 with deltas and an early end: rows the stream
// skips keep palette colour 0 when only some rows are kept too.
TEST(BitmapSampledRle, SkippedRowsAndEarlyEndMatchTheFullDecode) {
    BmpOptions o = options(8, BmpCompression::Rle8);
    o.palette = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // Row 0: 3 red, delta (2, 2); row 2 from x 5: 3 green; end of line;
    // row 3: absolute 1 2 3 1; end of bitmap.
    o.pixelData = QByteArray::fromHex("030100020202030200000004010203010001");
    const auto picture = decodeBitmap(writers::writeBmp(QImage(8, 6, QImage::Format_RGB32), o));
    const auto& bitmap = dynamic_cast<const BitmapPicture&>(*picture);
    const QImage full = bitmap.imageAt(QSize(8, 6));
    EXPECT_EQ(full.pixel(0, 5), 0xFFFF0000u);
    EXPECT_EQ(full.pixel(6, 3), 0xFF00FF00u);
    EXPECT_EQ(full.pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(full.pixel(3, 2), 0xFFFF0000u);
    EXPECT_EQ(full.pixel(4, 0), 0xFF000000u);
    for (QSize size : {QSize(3, 2), QSize(8, 1), QSize(16, 12), QSize(5, 5), QSize(1, 6)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        EXPECT_EQ(bitmap.imageAt(size), sampleImage(full, size));
    }
}

// An 8192 x 8192 RLE8 bitmap of half a megabyte, drawn in a cell: the
// sampled pixels come out right without a full-size picture ever existing.
TEST(BitmapSampledRle, HugeBitmapDecodesToItsCell) {
    constexpr int Side = 8192;
    // Each row: 32 runs of 255 and one of 32, colour by column band and row.
    auto index = [](int x, int row) { return (x / 2040 + row / 1024) % 4; };
    QByteArray stream;
    for (int row = 0; row < Side; ++row) { // bottom row first
        for (int x = 0; x < Side; x += 255) {
            stream.append(char(std::min(255, Side - x)));
            stream.append(char(index(x, row)));
        }
        stream.append('\0');
        stream.append(row == Side - 1 ? '\1' : '\0');
    }
    BmpOptions o = options(8, BmpCompression::Rle8);
    o.palette = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    o.pixelData = stream;
    QByteArray file = writers::writeBmp(QImage(1, 1, QImage::Format_RGB32), o);
    put32(file, WidthAt, Side);
    put32(file, HeightAt, Side);
    const auto picture = decodeBitmap(file);
    ASSERT_EQ(picture->naturalSize(), QSize(Side, Side));
    const QImage cell = dynamic_cast<const BitmapPicture&>(*picture).imageAt(QSize(97, 97));
    ASSERT_EQ(cell.size(), QSize(97, 97));
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 97; ++x) {
            // Runs start every 255 columns, so a run's colour is that of its start.
            const int column = sampleIndex(x, 97, Side);
            const int row = Side - 1 - sampleIndex(y, 97, Side);
            ASSERT_EQ(cell.pixel(x, y), o.palette[index(column / 255 * 255, row)]) << x << "," << y;
        }
}

// Cells that share a picture share its decode of each size.
TEST(BitmapPictureSharing, EachSizeIsDecodedOnce) {
    const auto picture = decodeBitmap(writers::writeBmp(busy(QSize(300, 200), 4), options(8)));
    const auto& bitmap = dynamic_cast<const BitmapPicture&>(*picture);
    const QImage first = bitmap.imageAt(QSize(97, 64));
    EXPECT_EQ(bitmap.imageAt(QSize(97, 64)).cacheKey(), first.cacheKey());
    const QImage other = bitmap.imageAt(QSize(50, 33));
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_EQ(bitmap.imageAt(QSize(97, 64)).cacheKey(), first.cacheKey());

    // What the cells draw is that decode.
    QImage a(97, 64, QImage::Format_RGB32), b(97, 64, QImage::Format_RGB32);
    for (QImage* target : {&a, &b}) {
        QPainter painter(target);
        picture->draw(painter, QRect(0, 0, 97, 64));
    }
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, first);
}

} // namespace
} // namespace duovak
