// Icon decoding on fixtures made by our own writer: each image kind, the
// choice among several images, transparency, truncated and bad files.
#include "pictures/dib/icon_choice.h"
#include "support/raster_test_support.h"
#include "writers/bmp_writer.h"
#include "writers/ico_writer.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace duovak {
namespace {

using testing::failureOf;
using testing::put16;
using testing::put32;
using testing::rasterImage;
using writers::IcoImage;
using writers::writeIco;

// Wrong content gives this message, while a file that stops too early gives Ended; failureOf
// yields an empty string when decoding succeeds. The tests build icons with writeIco, in several
// cases patch bytes at the offsets below, decode for a target size and then compare size and
// pixels, or the message.
const std::string Invalid = "Icon image is not valid";
// The board's cell, where the program shows icons.
constexpr QSize Cell(97, 97);

// Fixes the target size, leaving a function of the bytes alone for failureOf to call.
std::unique_ptr<Picture> decodeForCell(const QByteArray& bytes) {
    return decodeIcon(bytes, Cell);
}
const std::string Ended = "Stream read error";

// Offsets of the first directory entry's fields and of its image.
constexpr int CountAt = 4;
// The directory is a 6-byte header followed by 16-byte entries; within an entry the bit count is
// at 6, the byte size at 8 and the image's offset at 12.
constexpr int EntryBitsAt = 6 + 6;
constexpr int EntrySizeAt = 6 + 8;
constexpr int EntryOffsetAt = 6 + 12;
// True only for a file with one image: each further entry moves the image data 16 bytes on.
constexpr int FirstImageAt = 6 + 16;

// Two colours in a checkerboard, with the top-left quarter transparent. With
// black as one of them it fits a 1-bit image, whose transparent pixels are
// black too.
QImage masked(QSize size, QRgb a, QRgb b) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // For 8 x 8 this clears x and y from 0 to 3. Pixel (7, 7) stays opaque and, with an
            // even sum, takes b.
            const bool clear = x < size.width() / 2 && y < size.height() / 2;
            image.setPixel(x, y, clear ? 0u : ((x + y) % 2 ? a : b));
        }
    return image;
}

QImage decoded(const QByteArray& bytes) {
    return rasterImage(*decodeForCell(bytes));
}

TEST(IcoDecoder, EveryImageKindKeepsItsColoursAndMask) {
    const QImage image = masked(QSize(16, 16), 0xFFFF0000, 0xFF000000);
    for (const IcoImage& entry :
         {IcoImage{image, 1}, IcoImage{image, 4}, IcoImage{image, 8}, IcoImage{image, 24},
          IcoImage{image, 32}, IcoImage{image, 32, true}}) {
        SCOPED_TRACE(::testing::Message() << entry.bitsPerPixel << (entry.png ? " png" : ""));
        const auto picture = decodeForCell(writeIco({entry}));
        EXPECT_EQ(picture->kind(), Picture::Kind::Icon);
        EXPECT_EQ(picture->naturalSize(), QSize(16, 16));
        const QImage got = rasterImage(*picture);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Where the source is clear only alpha is compared, as the colour under a
                // transparent pixel is not seen; elsewhere alpha must match too.
                const QRgb want = image.pixel(x, y);
                if (qAlpha(want) == 0)
                    EXPECT_EQ(qAlpha(got.pixel(x, y)), 0) << x << "," << y;
                else
                    EXPECT_EQ(got.pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(IcoDecoder, ThirtyTwoBitAlphaIsKeptAndZeroAlphaFallsBackToTheMask) {
    QImage soft(8, 8, QImage::Format_ARGB32);
    soft.fill(qRgba(0, 255, 0, 100));
    EXPECT_EQ(qAlpha(decoded(writeIco({{soft, 32}})).pixel(3, 3)), 100);

    // An old-style 32-bit image: alpha bytes all 0, transparency in the mask.
    const QImage image = masked(QSize(8, 8), 0xFFFF0000, 0xFF00FF00);
    QByteArray file = writeIco({{image, 32}});
    // Pixels follow the 40-byte info header, four bytes each with alpha last. The mask behind them
    // is left alone, so it still clears the top-left quarter.
    const int pixelsAt = FirstImageAt + 40;
    for (int i = 0; i < 8 * 8; ++i)
        file[pixelsAt + 4 * i + 3] = 0;
    const QImage got = decoded(file);
    EXPECT_EQ(qAlpha(got.pixel(0, 0)), 0);
    // The comparison includes alpha, so the opaque pixel must come back with 255 and not the 0
    // stored in the file.
    EXPECT_EQ(got.pixel(7, 7), image.pixel(7, 7));
}

TEST(IcoDecoder, SixteenColourThirtyTwoPixelIcon) {
    // The application icon's kind: 32 x 32, 4 bits.
    QImage image(32, 32, QImage::Format_ARGB32);
    // Four steps of red (0, 85, 170, 255) by four of blue make 16 colours, as many as 4 bits can
    // index.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb((x / 8) * 85, 0, 255 - (y / 8) * 85));
    const QByteArray file = writeIco({{image, 4}});
    EXPECT_EQ(quint8(file[EntryBitsAt]), 4);
    EXPECT_EQ(testing::rgbDifferences(decoded(file), image), 0);
}

// Which image an icon shows: the largest that fits 97 x 97, else the
// smallest; the deepest among equal sizes; the first among equals.
TEST(IcoChoice, ChoosesByTheRule) {
    struct Case {
        const char* name;
        std::vector<IconCandidate> candidates;
        size_t chosen;
    };
    // In "exactly the cell" 98 x 98 is out, and 97 x 97 at 4 bits beats 96 x 96 at 8. Depth breaks
    // a tie only between identical shapes: 64 x 32 and 32 x 64 have equal area, and the first wins
    // although the second is deeper.
    const Case cases[] = {
        {"largest that fits", {{{16, 16}, 32}, {{32, 32}, 32}, {{48, 48}, 32}}, 2},
        {"deepest of equal size", {{{32, 32}, 4}, {{32, 32}, 32}, {{32, 32}, 8}}, 1},
        {"none fits: smallest", {{{256, 256}, 32}, {{128, 128}, 32}}, 1},
        {"exactly the cell", {{{256, 256}, 32}, {{96, 96}, 8}, {{97, 97}, 4}, {{98, 98}, 32}}, 2},
        {"none fits: deepest smallest", {{{98, 98}, 4}, {{98, 98}, 32}, {{200, 200}, 32}}, 1},
        {"size before depth", {{{48, 48}, 1}, {{32, 32}, 32}}, 0},
        {"equals: the first", {{{32, 32}, 8}, {{32, 32}, 8}}, 0},
        {"equal area, other shape: the first", {{{64, 32}, 8}, {{32, 64}, 32}}, 0},
        {"one side too long", {{{97, 98}, 32}, {{96, 96}, 4}}, 1},
        {"just one", {{{256, 256}, 32}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseIconImage(c.candidates, QSize(97, 97)), c.chosen);
    }
}

TEST(IcoDecoder, ShowsTheChosenImage) {
    // Each image its own colour, so the decoded picture tells which it was.
    struct Case {
        const char* name;
        std::vector<IcoImage> images;
        QSize size;
        QRgb colour;
        QSize target = Cell; // of the control that shows it
    };
    auto solid = [](int side, QRgb colour) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    // The last two cases reuse the images of the first with another target: 32 x 32 leaves only
    // the 16, while 200 x 150 admits the 128.
    const Case cases[] = {
        {"largest that fits",
         {{solid(16, 0xFFFF0000), 32}, {solid(64, 0xFF00FF00), 8}, {solid(128, 0xFF0000FF), 32}},
         {64, 64},
         0xFF00FF00},
        {"deepest of equal size",
         {{solid(32, 0xFFFF0000), 4}, {solid(32, 0xFF00FF00), 24}, {solid(32, 0xFF0000FF), 8}},
         {32, 32},
         0xFF00FF00},
        {"none fits",
         {{solid(256, 0xFFFF0000), 32}, {solid(128, 0xFF0000FF), 1}},
         {128, 128},
         0xFF0000FF},
        {"PNG among bitmaps",
         {{solid(32, 0xFFFF0000), 32}, {solid(96, 0xFF00FF00), 32, true}},
         {96, 96},
         0xFF00FF00},
        {"the caller's smaller control",
         {{solid(16, 0xFFFF0000), 32}, {solid(64, 0xFF00FF00), 8}, {solid(128, 0xFF0000FF), 32}},
         {16, 16},
         0xFFFF0000,
         {32, 32}},
        {"the caller's larger control",
         {{solid(16, 0xFFFF0000), 32}, {solid(64, 0xFF00FF00), 8}, {solid(128, 0xFF0000FF), 32}},
         {128, 128},
         0xFF0000FF,
         {200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each entry's bit count is zeroed below, yet the 24-bit image must still win among the
        // three 32 x 32 ones.
        QByteArray file = writeIco(c.images);
        // Directories often say 0 bits: the images' own headers decide.
        for (size_t i = 0; i < c.images.size(); ++i)
            put16(file, qsizetype(EntryBitsAt + 16 * i), 0);
        const auto picture = decodeIcon(file, c.target);
        EXPECT_EQ(picture->naturalSize(), c.size);
        EXPECT_EQ(rasterImage(*picture).pixel(c.size.width() - 1, c.size.height() - 1), c.colour);
    }
}

TEST(IcoDecoder, DrawsWithItsTransparency) {
    const auto picture =
        decodeForCell(writeIco({{masked(QSize(8, 8), 0xFFFF0000, 0xFF0000FF), 4}}));
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(qRgb(0, 128, 0));
    QPainter painter(&canvas);
    picture->draw(painter, QRect(0, 0, 8, 8));
    // Drawing is finished before the canvas is read.
    painter.end();
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 128, 0)); // transparent quarter
    EXPECT_EQ(canvas.pixel(7, 7), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(9, 9), qRgb(0, 128, 0)); // outside the icon
}

TEST(IcoDecoder, TruncatedFilesAreReadErrors) {
    const QByteArray whole = writeIco({{masked(QSize(16, 16), 0xFFFF0000, 0xFF000000), 8},
                                       {masked(QSize(32, 32), 0xFFFF0000, 0xFF0000FF), 32}});
    // In turn: nothing, part of the header, the header alone, part of the first entry (which ends
    // at 22), the whole two-entry directory without images, 100 bytes past that directory, and all
    // but the last byte.
    for (const qsizetype length :
         {qsizetype(0), qsizetype(3), qsizetype(6), qsizetype(20), qsizetype(6 + 32),
          qsizetype(FirstImageAt + 16 + 100), whole.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(failureOf(decodeForCell, whole.left(length)), Ended);
    }
}

TEST(IcoDecoder, BadContentIsNotValid) {
    struct Case {
        const char* name;
        IcoImage image;
        // Edits a valid one-image file in place; the loop below first checks that the untouched
        // file decodes, so the failure comes from the edit.
        std::function<void(QByteArray&)> spoil;
    };
    const QImage image = masked(QSize(16, 16), 0xFFFF0000, 0xFF000000);
    // Offsets from here are those of the info header (width 4, height 8, bit count 14, compression
    // 16, colours used 32) or, for PNG, of the signature and header chunk (chunk name 12, width
    // 16, height 20).
    const int dib = FirstImageAt;
    const Case cases[] = {
        {"reserved", {image, 8}, [](QByteArray& f) { f[0] = 1; }},
        {"a cursor", {image, 8}, [](QByteArray& f) { f[2] = 2; }},
        {"no images", {image, 8}, [](QByteArray& f) { put16(f, CountAt, 0); }},
        {"image inside the directory",
         {image, 8},
         [](QByteArray& f) { put32(f, EntryOffsetAt, 4); }},
        {"empty image", {image, 8}, [](QByteArray& f) { put32(f, EntrySizeAt, 0); }},
        {"image shorter than its pixels",
         {image, 8},
         [](QByteArray& f) { put32(f, EntrySizeAt, 60); }},
        {"header size", {image, 8}, [=](QByteArray& f) { put32(f, dib, 7); }},
        {"bit count", {image, 8}, [=](QByteArray& f) { put16(f, dib + 14, 5); }},
        {"top-down", {image, 8}, [=](QByteArray& f) { put32(f, dib + 8, quint32(-32)); }},
        {"run-length", {image, 8}, [=](QByteArray& f) { put32(f, dib + 16, 1); }},
        {"too large",
         {image, 8},
         [=](QByteArray& f) {
             // An icon's stored height counts colour rows and mask rows together, so 8000 means an
             // image of 4000 x 4000.
             put32(f, dib + 4, 4000);
             put32(f, dib + 8, 8000);
         }},
        {"index beyond palette", {image, 8}, [=](QByteArray& f) { put32(f, dib + 32, 1); }},
        {"PNG too large",
         {image, 32, true},
         [=](QByteArray& f) { put32(f, dib + 16, 0x00100000); }}, // width 4096, big-endian
        {"PNG claiming more pixels than its stream holds",
         {image, 32, true},
         [=](QByteArray& f) {
             // put32 writes the low byte first, so 0x00040000 lands as 00 00 04 00, which PNG
             // reads as 1024; the stream still holds 16 x 16.
             put32(f, dib + 16, 0x00040000); // 1024 x 1024, big-endian
             put32(f, dib + 20, 0x00040000);
         }},
        {"PNG data spoiled",
         {image, 32, true},
         [=](QByteArray& f) {
             // These bytes lie past the header chunk, which ends at 33, so the size still reads as
             // 16 x 16.
             for (int i = 40; i < 60; ++i)
                 f[dib + i] = char(0xA5);
         }},
        {"PNG without its header", {image, 32, true}, [=](QByteArray& f) { f[dib + 12] = 'X'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = writeIco({c.image});
        ASSERT_EQ(failureOf(decodeForCell, file), "");
        c.spoil(file);
        EXPECT_EQ(failureOf(decodeForCell, file), Invalid);
    }
}

} // namespace
} // namespace duovak
