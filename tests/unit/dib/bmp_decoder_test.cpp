// Bitmap decoding on fixtures made by our own writer: every depth, header
// and compression, hand-made RLE streams, truncated and bad files.
#include "support/raster_test_support.h"
#include "writers/bmp_writer.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace duovak {
namespace {

using testing::failureOf;
using testing::put16;
using testing::put32;
using testing::rasterImage;
using testing::rgbDifferences;
using writers::BmpCompression;
using writers::BmpHeader;
using writers::BmpOptions;
using writers::writeBmp;

// The tests tell two failures apart: content that breaks a rule of the format or is not supported,
// and bytes that run out too early.
const std::string Invalid = "Bitmap image is not valid";
const std::string Ended = "Stream read error";

// Offsets in a file with a 40-byte info header.
constexpr int FileSizeAt = 2;
constexpr int PixelOffsetAt = 10;
constexpr int HeaderSizeAt = 14;
constexpr int WidthAt = 18;
constexpr int HeightAt = 22;
constexpr int PlanesAt = 26;
constexpr int BitsAt = 28;
constexpr int CompressionAt = 30;
constexpr int ImageSizeAt = 34;
constexpr int ColoursUsedAt = 46;
// The 14-byte file header plus the 40-byte info header. What starts here depends on the file: the
// palette, the channel masks of a bit-field file with the short header, or in a plain 24-bit file
// the pixels themselves.
constexpr int PaletteAt = 54;

// Runs on the left for the encoders' runs, a busy pattern on the right for
// their absolute stretches; `colours` of the four used.
QImage pattern(QSize size, int colours) {
    static const QRgb palette[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Wide images get runs longer than one RLE run can hold.
            const int run = size.width() > 255 ? y : x / 5 + y;
            // At width 600 the left half of a row is 300 equal pixels, more than the 255 that the
            // count byte of a run can state. On the right neighbours always differ: x * x modulo 4
            // is 0 for even x and 1 for odd x, and 3 * y is the same along a row.
            const int index = x < size.width() / 2 ? run : (x * x + 3 * y);
            image.setPixel(x, y, palette[index % colours]);
        }
    return image;
}

// A decoding failure leaves this as an exception, so files expected to be bad go through failureOf
// instead.
QImage decoded(const QByteArray& bytes) {
    return rasterImage(*decodeBitmap(bytes));
}

struct RoundTrip {
    const char* name;
    BmpOptions options;
    // Thirteen pixels fill no whole number of bytes at 1 or 4 bits, and their rows need padding to
    // a multiple of four bytes: 13 to 16 bytes at 8 bits, 39 to 40 at 24 bits. A decoder that
    // miscounts either shifts the rows that follow.
    QSize size = QSize(13, 7);
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(BmpRoundTrip, DecodesToTheWrittenPixels) {
    const RoundTrip& c = GetParam();
    // A 1-bit file can name two colours only; the other depths get all four.
    const QImage image = pattern(c.size, c.options.bitsPerPixel == 1 ? 2 : 4);
    const auto picture = decodeBitmap(writeBmp(image, c.options));
    EXPECT_EQ(picture->kind(), Picture::Kind::Bitmap);
    EXPECT_EQ(picture->naturalSize(), c.size);
    EXPECT_EQ(rgbDifferences(rasterImage(*picture), image), 0);
}

BmpOptions options(int bits, BmpHeader header = BmpHeader::Info,
                   BmpCompression compression = BmpCompression::None) {
    BmpOptions o;
    o.bitsPerPixel = bits;
    o.header = header;
    o.compression = compression;
    return o;
}

// This and the two helpers below take and return a copy, so they can be wrapped around options()
// inside the list of cases.
BmpOptions topDown(BmpOptions o) {
    o.topDown = true;
    return o;
}

BmpOptions with565(BmpOptions o) {
    o.rgb565 = true;
    return o;
}

BmpOptions withAlphaMask(BmpOptions o) {
    o.alphaMask = true;
    return o;
}

// The function at the end makes each case's name part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllLayouts, BmpRoundTrip,
    ::testing::Values(
        RoundTrip{"pal1", options(1)}, RoundTrip{"pal4", options(4)}, RoundTrip{"pal8", options(8)},
        RoundTrip{"rgb16", options(16)},
        RoundTrip{"rgb16bf555", options(16, BmpHeader::Info, BmpCompression::Bitfields)},
        RoundTrip{"rgb16bf565", with565(options(16, BmpHeader::Info, BmpCompression::Bitfields))},
        RoundTrip{"rgb24", options(24)}, RoundTrip{"rgb32", options(32)},
        RoundTrip{"rgb32bf", options(32, BmpHeader::Info, BmpCompression::Bitfields)},
        RoundTrip{"rgb32v4bf", options(32, BmpHeader::V4, BmpCompression::Bitfields)},
        RoundTrip{"rgb32v5alpha",
                  withAlphaMask(options(32, BmpHeader::V5, BmpCompression::Bitfields))},
        RoundTrip{"pal8v4", options(8, BmpHeader::V4)},
        RoundTrip{"pal8v5", options(8, BmpHeader::V5)},
        RoundTrip{"rle4", options(4, BmpHeader::Info, BmpCompression::Rle4)},
        RoundTrip{"rle8", options(8, BmpHeader::Info, BmpCompression::Rle8)},
        RoundTrip{"rle4wide", options(4, BmpHeader::Info, BmpCompression::Rle4), QSize(600, 3)},
        RoundTrip{"rle8wide", options(8, BmpHeader::Info, BmpCompression::Rle8), QSize(600, 3)},
        RoundTrip{"pal1topdown", topDown(options(1))},
        RoundTrip{"pal8topdown", topDown(options(8))},
        RoundTrip{"rgb24topdown", topDown(options(24))},
        RoundTrip{"rgb32topdown", topDown(options(32))},
        RoundTrip{"core1", options(1, BmpHeader::Core)},
        RoundTrip{"core4", options(4, BmpHeader::Core)},
        RoundTrip{"core8", options(8, BmpHeader::Core)},
        RoundTrip{"core24", options(24, BmpHeader::Core)},
        RoundTrip{"onepixel", options(24), QSize(1, 1)}),
    [](const auto& test) { return std::string(test.param.name); });

// Hand-made streams for what our encoder never writes.
struct RleCase {
    const char* name;
    int bits;
    QSize size;
    // Handed to the writer as the finished pixel data, so it may break the rules of the encoding.
    QByteArray stream;
    std::string failure;         // empty: decodes
    // A stream that decodes needs width x height entries here; one that fails leaves the list
    // empty.
    std::vector<int> expected{}; // palette indices, top row first
};

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

class BmpRleStream : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleStream, DecodesOrFails) {
    const RleCase& c = GetParam();
    // Palette: index 0 black, 1 red, 2 green, 3 blue; four entries only.
    BmpOptions o =
        options(c.bits, BmpHeader::Info, c.bits == 8 ? BmpCompression::Rle8 : BmpCompression::Rle4);
    // Four entries are fewer than 4 or 8 bits can name, which lets index 9 or the nibble 15 fall
    // outside the palette.
    o.palette = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    o.pixelData = c.stream;
    // The image is uninitialised and supplies the size; the content comes from the palette and
    // stream set above.
    const QByteArray file = writeBmp(QImage(c.size, QImage::Format_RGB32), o);
    EXPECT_EQ(failureOf(decodeBitmap, file), c.failure);
    // A stream meant to fail has no pixels to compare, and decoding it again would throw.
    if (!c.failure.empty())
        return;
    const QImage image = decoded(file);
    ASSERT_EQ(int(c.expected.size()), c.size.width() * c.size.height());
    for (int y = 0; y < c.size.height(); ++y)
        for (int x = 0; x < c.size.width(); ++x)
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF,
                      o.palette[c.expected[size_t(y * c.size.width() + x)]] & 0xFFFFFF)
                << x << "," << y;
}

// In delta8, 2 1 paints two red pixels in the bottom row, 0 2 1 1 moves from x = 2 to x = 3 and
// one row up, 1 3 paints one blue pixel there and 0 1 ends the picture. In absolute4Odd five
// nibbles take three bytes, and a zero byte pads them to an even count. endOfLineThenRows8 has no
// end mark but closes its last row with 0 0, which is enough; endsWithoutEnd stops with a row
// still open and is a read error.
INSTANTIATE_TEST_SUITE_P(
    Streams, BmpRleStream,
    ::testing::Values(
        // Bottom row first. Delta skips leave palette colour 0.
        RleCase{"delta8",
                8,
                QSize(4, 2),
                bytes({2, 1, 0, 2, 1, 1, 1, 3, 0, 1}),
                "",
                {0, 0, 0, 3, 1, 1, 0, 0}},
        RleCase{"earlyEnd8", 8, QSize(3, 2), bytes({3, 2, 0, 1}), "", {0, 0, 0, 2, 2, 2}},
        RleCase{"absolute8", 8, QSize(3, 1), bytes({0, 3, 1, 2, 3, 0, 0, 1}), "", {1, 2, 3}},
        RleCase{"runAlternates4", 4, QSize(5, 1), bytes({5, 0x12, 0, 1}), "", {1, 2, 1, 2, 1}},
        RleCase{"absolute4Odd",
                4,
                QSize(5, 1),
                bytes({0, 5, 0x12, 0x31, 0x20, 0, 0, 1}),
                "",
                {1, 2, 3, 1, 2}},
        RleCase{"endOfLineThenRows8", 8, QSize(2, 2), bytes({0, 0, 2, 1, 0, 0}), "", {1, 1, 0, 0}},
        RleCase{"runPastRow", 8, QSize(3, 1), bytes({4, 1, 0, 1}), Invalid},
        RleCase{"absolutePastRow", 8, QSize(2, 1), bytes({0, 3, 1, 1, 1, 0, 0, 1}), Invalid},
        RleCase{"deltaPastImage", 8, QSize(2, 2), bytes({0, 2, 0, 3, 0, 1}), Invalid},
        RleCase{"deltaPastRow", 8, QSize(2, 2), bytes({0, 2, 3, 0, 0, 1}), Invalid},
        RleCase{"indexBeyondPalette", 8, QSize(2, 1), bytes({2, 9, 0, 1}), Invalid},
        RleCase{"nibbleBeyondPalette", 4, QSize(2, 1), bytes({2, 0x1F, 0, 1}), Invalid},
        RleCase{"endsWithoutEnd", 8, QSize(2, 2), bytes({2, 1}), Ended},
        RleCase{"endsInsideAbsolute", 8, QSize(5, 1), bytes({0, 5, 1, 1}), Ended}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BmpDecoder, CorePaletteCutShortByThePixelOffset) {
    // A 1-bit core file whose offset leaves room for one palette entry only:
    // the palette is cut, and pixels naming entry 1 are not valid.
    const QImage image = pattern(QSize(8, 2), 2);
    QByteArray file = writeBmp(image, options(1, BmpHeader::Core));
    // The 14-byte file header, the 12-byte core header and two palette entries of 3 bytes each put
    // the pixels at 32.
    put32(file, PixelOffsetAt, 14 + 12 + 6); // both entries: as written
    EXPECT_EQ(rgbDifferences(decoded(file), image), 0);
    // Taking out the second entry moves the pixels up to offset 29. The offset and file size
    // fields must follow, or the file would be wrong in more than its palette.
    file.remove(14 + 12 + 3, 3);
    put32(file, PixelOffsetAt, 14 + 12 + 3);
    put32(file, FileSizeAt, quint32(file.size()));
    EXPECT_EQ(failureOf(decodeBitmap, file), Invalid);
}

TEST(BmpDecoder, GapBeforeThePixelsIsSkipped) {
    const QImage image = pattern(QSize(5, 3), 4);
    QByteArray file = writeBmp(image, options(24));
    // A 24-bit file made here has no palette, so its pixels start at this offset. Read as pixels,
    // the filler would give a grey that the pattern does not contain.
    file.insert(PaletteAt, QByteArray(10, '\x55'));
    put32(file, PixelOffsetAt, PaletteAt + 10);
    put32(file, FileSizeAt, quint32(file.size()));
    EXPECT_EQ(rgbDifferences(decoded(file), image), 0);
}

TEST(BmpDecoder, AlphaNeverShows) {
    // 32 bits with alpha 0 everywhere, in the plain layout and with an alpha
    // mask: the bitmap still draws opaque.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 0));
    for (const BmpOptions& o :
         {options(32), withAlphaMask(options(32, BmpHeader::V5, BmpCompression::Bitfields))}) {
        const QByteArray file = writeBmp(image, o);
        // Alpha is the fourth byte of the first pixel. The pixels start at 54 after a 40-byte
        // header and 84 bytes later, at 138, after the 124-byte V5 header.
        ASSERT_EQ(quint8(file[PaletteAt + (o.header == BmpHeader::V5 ? 84 : 0) + 3]), 0)
            << "the fixture should carry alpha 0";
        const auto picture = decodeBitmap(file);
        QImage canvas(8, 8, QImage::Format_RGB32);
        // If alpha counted, this red would show through at (1, 1). The point (6, 6) lies outside
        // the 4 x 4 target and must stay red, so the drawing also has to keep to its rectangle.
        canvas.fill(Qt::red);
        QPainter painter(&canvas);
        picture->draw(painter, QRect(0, 0, 4, 4));
        painter.end();
        EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 0, 255));
        EXPECT_EQ(canvas.pixel(6, 6), qRgb(255, 0, 0));
    }
}

// Cutting a file anywhere gives the short-file message, whether or not its
// file size field gives it away.
TEST(BmpDecoder, TruncatedFilesAreReadErrors) {
    for (const BmpOptions& o :
         {options(8), options(24), options(8, BmpHeader::Info, BmpCompression::Rle8),
          options(16, BmpHeader::Info, BmpCompression::Bitfields), options(8, BmpHeader::Core),
          options(32, BmpHeader::V5, BmpCompression::Bitfields)}) {
        const QByteArray whole = writeBmp(pattern(QSize(9, 5), 4), o);
        // Lengths 0, 1 and 9 end in the file header, 16 inside the header size field, and 40
        // inside a 40-byte info header. At 56 such a header is complete and the cut falls in what
        // follows it, while a V5 header is still unfinished. The last two depend on the file's
        // length, down to a single missing byte.
        for (const qsizetype length :
             {qsizetype(0), qsizetype(1), qsizetype(9), qsizetype(16), qsizetype(40),
              qsizetype(PaletteAt + 2), whole.size() / 2, whole.size() - 1}) {
            SCOPED_TRACE(::testing::Message() << "bits " << o.bitsPerPixel << " cut at " << length);
            QByteArray cut = whole.left(length);
            EXPECT_EQ(failureOf(decodeBitmap, cut), Ended);
            // The file size field takes bytes 2 to 5, so a shorter cut has none to clear. With 0
            // in it there is no claimed length to compare, and the end must be noticed while
            // reading.
            if (cut.size() >= 6) {
                put32(cut, FileSizeAt, 0); // a writer that leaves it out
                EXPECT_EQ(failureOf(decodeBitmap, cut), Ended);
            }
        }
    }
}

TEST(BmpDecoder, BadContentIsNotValid) {
    struct Case {
        const char* name;
        BmpOptions options;
        // Changes a good file in place.
        std::function<void(QByteArray&)> spoil;
    };
    // The mask with a hole has bits 12 to 15 and 20 to 23 set but not those between. The overlap
    // case widens the second mask to bits 8 to 23, and 0x1F0000 lies wholly above the 16 bits of a
    // pixel. For the index case, a row of 9 bytes is padded to 12, so the byte before the last
    // three is the final pixel of the last stored row.
    const Case cases[] = {
        {"signature", options(24), [](QByteArray& f) { f[0] = 'b'; }},
        {"header size", options(24), [](QByteArray& f) { put32(f, HeaderSizeAt, 66); }},
        {"header size 200", options(24), [](QByteArray& f) { put32(f, HeaderSizeAt, 200); }},
        {"zero width", options(24), [](QByteArray& f) { put32(f, WidthAt, 0); }},
        {"negative width", options(24), [](QByteArray& f) { put32(f, WidthAt, quint32(-5)); }},
        {"zero height", options(24), [](QByteArray& f) { put32(f, HeightAt, 0); }},
        {"planes", options(24), [](QByteArray& f) { put16(f, PlanesAt, 2); }},
        {"bit count", options(24), [](QByteArray& f) { put16(f, BitsAt, 3); }},
        {"embedded JPEG", options(24), [](QByteArray& f) { put32(f, CompressionAt, 4); }},
        {"unknown compression", options(24), [](QByteArray& f) { put32(f, CompressionAt, 9); }},
        {"RLE8 on 24 bits", options(24), [](QByteArray& f) { put32(f, CompressionAt, 1); }},
        {"RLE4 on 8 bits", options(8), [](QByteArray& f) { put32(f, CompressionAt, 2); }},
        {"bit fields on 24 bits", options(24), [](QByteArray& f) { put32(f, CompressionAt, 3); }},
        {"RLE top-down", options(8, BmpHeader::Info, BmpCompression::Rle8),
         [](QByteArray& f) { put32(f, HeightAt, quint32(-5)); }},
        {"mask with a hole", options(32, BmpHeader::Info, BmpCompression::Bitfields),
         [](QByteArray& f) { put32(f, PaletteAt, 0x00F0F000); }},
        {"masks overlap", options(32, BmpHeader::Info, BmpCompression::Bitfields),
         [](QByteArray& f) { put32(f, PaletteAt + 4, 0x00FFFF00); }},
        {"16-bit mask beyond 16 bits", options(16, BmpHeader::Info, BmpCompression::Bitfields),
         [](QByteArray& f) { put32(f, PaletteAt, 0x1F0000); }},
        {"pixels inside the header", options(24),
         [](QByteArray& f) { put32(f, PixelOffsetAt, 20); }},
        {"colour count", options(8), [](QByteArray& f) { put32(f, ColoursUsedAt, 70000); }},
        {"index beyond palette", options(8),
         [](QByteArray& f) { f[f.size() - 1 - 3] = char(200); }},
        {"densities", options(24),
         [](QByteArray& f) {
             // Bytes 38 and 42 hold the horizontal and vertical pixels per metre; 100 against
             // 100000 is a ratio of 1 to 1000.
             put32(f, 38, 100);
             put32(f, 42, 100 * 1000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = writeBmp(pattern(QSize(9, 5), 4), c.options);
        // The file must decode before it is spoiled, so that the failure below can come only from
        // the change.
        ASSERT_EQ(failureOf(decodeBitmap, file), "");
        c.spoil(file);
        EXPECT_EQ(failureOf(decodeBitmap, file), Invalid);
    }
}

// A header that claims a huge picture fails before anything that size is
// allocated (the sanitizer build and the fuzz targets bound what may be).
TEST(BmpDecoder, HugeClaimsFailWithoutAllocating) {
    struct Case {
        const char* name;
        BmpOptions options;
        quint32 width, height;
        std::string failure;
    };
    // The first case also lacks its data, yet expects Invalid: the pixel count must be refused
    // before the missing bytes are noticed. The 1-bit case needs 1000 bytes a row, 8000000 in all,
    // which is an acceptable size, so it fails only when the data runs out.
    const Case cases[] = {
        {"10^9 pixels", options(24), 40000, 25000, Invalid},
        {"1-bit, data missing", options(1), 8000, 8000, Ended},
        {"RLE8 claiming 10^8 from a few bytes", options(8, BmpHeader::Info, BmpCompression::Rle8),
         10000, 6000, Invalid},
        {"RLE4 with no image size", options(4, BmpHeader::Info, BmpCompression::Rle4), 8000, 8000,
         Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = writeBmp(pattern(QSize(16, 16), 2), c.options);
        // Fills up with zeros to the next multiple of 1024, adding a full 1024 where the size is
        // one already. The file stays tiny beside the picture it will claim.
        file.append(QByteArray(1024 - file.size() % 1024, '\0'));
        // With both size fields at 0, the decoder has only the claimed dimensions and the real
        // number of bytes to judge by.
        put32(file, FileSizeAt, 0);
        put32(file, ImageSizeAt, 0);
        put32(file, WidthAt, c.width);
        put32(file, HeightAt, c.height);
        EXPECT_EQ(failureOf(decodeBitmap, file), c.failure);
    }
}

} // namespace
} // namespace duovak
