// Bitmaps and icons loaded from files into a cell's picture control.
#include "controls/picture_control.h"
#include "core/error.h"
#include "pictures/load_picture.h"
#include "writers/bmp_writer.h"
#include "writers/ico_writer.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace duovak {
namespace {

// Each test writes bytes to a temporary file, has LoadPictureFile put the result into control_,
// and then checks the picture it holds, the rectangle it takes or the pixels it paints over grey.
// googletest builds a new fixture per test, so each one starts with its own directory and a
// control that has loaded nothing.
class BmpIcoLoading : public ::testing::Test {
  protected:
    // The QFile is closed when this returns, so the bytes are flushed before the caller passes the
    // path on. EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function that returns
    // a value.
    QByteArray write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(path);
    }

    // What the control paints over a grey cell.
    QImage painted() const {
        // Same size as the control; the control's offset of (96, 88) plays no part, as the tests
        // find the picture from (0, 0).
        QImage canvas(97, 97, QImage::Format_RGB32);
        canvas.fill(qRgb(128, 128, 128));
        QPainter painter(&canvas);
        control_.paint(painter);
        return canvas;
    }

    QTemporaryDir dir_;
    PictureControl control_{"Image1", QRect(96, 88, 97, 97), PictureControl::Placement::Fit};
};

QImage halves(QSize size, QRgb left, QRgb right) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? left : right);
    return image;
}

TEST_F(BmpIcoLoading, BitmapIsFittedAndDrawnOpaque) {
    // Alpha 0 in a 32-bit bitmap does not make it transparent.
    writers::BmpOptions options;
    options.bitsPerPixel = 32;
    LoadPictureFile(control_,
                    write("wide.BMP", writers::writeBmp(halves(QSize(200, 100), qRgba(255, 0, 0, 0),
                                                               qRgba(0, 0, 255, 0)),
                                                        options)));
    ASSERT_NE(control_.picture(), nullptr);
    EXPECT_EQ(control_.picture()->kind(), Picture::Kind::Bitmap);
    // The width is the limit: 97 of 200 scales the height to 48.5, cut to 48, so row 60 below is
    // bare cell.
    EXPECT_EQ(control_.pictureRect(), QRect(0, 0, 97, 48));
    const QImage canvas = painted();
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(90, 40), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(10, 60), qRgb(128, 128, 128));
}

TEST_F(BmpIcoLoading, IconShowsItsChosenImageAtItsOwnSize) {
    // 128 is over the cell's 97, so the 32 x 32 image wins although it has fewer bits.
    QImage large = halves(QSize(128, 128), 0xFFFF0000, 0xFF00FF00);
    QImage small = halves(QSize(32, 32), 0xFF0000FF, 0x00000000);
    LoadPictureFile(control_, write("two.ico", writers::writeIco({{large, 32}, {small, 8}})));
    ASSERT_NE(control_.picture(), nullptr);
    EXPECT_EQ(control_.picture()->kind(), Picture::Kind::Icon);
    EXPECT_EQ(control_.pictureRect(), QRect(0, 0, 32, 32));
    const QImage canvas = painted();
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(25, 5), qRgb(128, 128, 128)); // transparent half
    EXPECT_EQ(canvas.pixel(50, 50), qRgb(128, 128, 128));
}

TEST_F(BmpIcoLoading, FailuresKeepThePictureAndSayWhy) {
    const QByteArray bmp = writers::writeBmp(halves(QSize(8, 8), 0xFFFF0000, 0xFF0000FF));
    const QByteArray ico = writers::writeIco({{halves(QSize(8, 8), 0xFFFF0000, 0xFF0000FF), 8}});
    QByteArray badBmp = bmp;
    // Offset 28 is 14 bytes of file header plus 14 into the info header.
    badBmp[28] = 7; // bits per pixel
    QByteArray badIco = ico;
    badIco[2] = 2; // a cursor
    struct Case {
        const char* file;
        QByteArray bytes;
        std::string message;
    };
    // The last two swap contents and extension: the extension picks the reader, and so the
    // message.
    const Case cases[] = {
        {"bad.bmp", badBmp, "Bitmap image is not valid"},
        {"bad.ico", badIco, "Icon image is not valid"},
        {"short.bmp", bmp.left(bmp.size() - 5), "Stream read error"},
        {"short.ico", ico.left(ico.size() - 5), "Stream read error"},
        {"empty.bmp", QByteArray(), "Stream read error"},
        {"icon.bmp", ico, "Bitmap image is not valid"},
        {"bitmap.ico", bmp, "Icon image is not valid"},
    };
    LoadPictureFile(control_, write("good.bmp", bmp));
    const Picture* before = control_.picture();
    ASSERT_NE(before, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Stays empty when nothing is thrown, which then fails the comparison.
        std::string message;
        try {
            LoadPictureFile(control_, write(c.file, c.bytes));
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message);
        // The same address means the failed load neither replaced nor cleared the picture.
        EXPECT_EQ(control_.picture(), before);
    }
}

} // namespace
} // namespace duovak
