// A metafile read from a file leaves the pixels of its large bitmaps unread
// until it is drawn, and gives the same answer and the same drawing as the
// same bytes decoded in memory.
#include "support/counted_file.h"
#include "support/metafile_test_support.h"
#include "writers/metafile_writer.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

QImage stripes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 16 + y / 16) % 2 ? qRgb(200, 30, 30) : qRgb(20, 20, 160));
    return image;
}

// An EMF that is mostly one bitmap's pixels, with records on either side.
writers::EmfWriter bitmapMetafile() {
    writers::EmfWriter emf(QRect(0, 0, 1000, 500), QRect(0, 0, 26458, 13229));
    emf.selectObject(emf.createBrush(gdi::BS_SOLID, qRgb(0, 160, 0)));
    emf.rectangle(QRect(0, 0, 500, 250));
    emf.stretchDIBits(QRect(100, 50, 800, 400), stripes(QSize(1000, 1000)));
    emf.ellipse(QRect(600, 300, 300, 150));
    return emf;
}

// A bitmap record whose header follows its pixels, inside the bytes it
// gives for them: those bytes are read to check it.
QByteArray headerAmongThePixels() {
    using namespace writers;
    EmfWriter emf(QRect(0, 0, 1000, 500), QRect(0, 0, 26458, 13229));
    const QSize size(1000, 1000);
    const QByteArray header = dibHeader24(size), bits = dibBits24(stripes(size));
    const QRect dest(100, 50, 800, 400);
    Bytes b;
    b.i32(dest.left()).i32(dest.top()).i32(dest.right()).i32(dest.bottom());
    b.i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(size.width()).i32(size.height());
    b.u32(std::uint32_t(80 + bits.size())).u32(std::uint32_t(header.size()));
    b.u32(80).u32(std::uint32_t(bits.size() + header.size()));
    b.u32(0).u32(0x00CC0020).i32(dest.width()).i32(dest.height());
    b.bytes(bits).bytes(header);
    emf.raw(gdi::EMR_STRETCHDIBITS, b.data());
    return emf.finish();
}

std::string outcome(const std::function<std::unique_ptr<Picture>()>& decode, QImage* drawn) {
    try {
        const std::unique_ptr<Picture> picture = decode();
        *drawn = test::drawInto(*picture, QSize(97, 49));
        return "loaded";
    } catch (const Error& error) {
        return error.what();
    }
}

TEST(MetafileBytes, AFileGivesWhatItsBytesGiveAndReadsPixelsOnlyToDraw) {
    const QByteArray whole = bitmapMetafile().finish();
    writers::EmfWriter lying = bitmapMetafile();
    writers::Bytes polygon; // bounds, then a count of points the record does not hold
    polygon.i32(0).i32(0).i32(10).i32(10).u32(1000);
    lying.raw(gdi::EMR_POLYGON, polygon.data());
    struct Case {
        const char* name;
        QByteArray bytes;
        bool pixelsLeftUnread;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"a lying record after the bitmap", lying.finish(), true},
        {"cut inside the pixels", whole.left(whole.size() * 3 / 4), false},
        {"the bitmap's header within its pixels' bytes", headerAmongThePixels(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 1 << 20);
        QImage inMemory, fromFile;
        const std::string expected = outcome([&] { return decodeMetafile(c.bytes); }, &inMemory);
        auto file = std::make_shared<testing::CountedFile>(c.bytes);
        EXPECT_EQ(outcome(
                      [&] {
                          auto loaded = decodeMetafileFile(file);
                          if (c.pixelsLeftUnread) {
                              EXPECT_LT(file->read(), c.bytes.size() / 4);
                          }
                          return loaded;
                      },
                      &fromFile),
                  expected);
        EXPECT_EQ(fromFile, inMemory);
        if (expected == "loaded") {
            EXPECT_GE(file->read(), c.bytes.size());
        }
    }
}

} // namespace
} // namespace duovak
