// A JPEG picture decodes ahead of its first draw, draws exactly the sampled
// pixels, survives being destroyed mid-decode, and reports a data error found
// only at draw time once.
#include "controls/dispatch.h"
#include "controls/picture_control.h"
#include "core/boxes.h"
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/draw_reports.h"
#include "pictures/jpeg/jpeg_picture.h"
#include "pictures/load_picture_file.h"
#include "pictures/sampling.h"
#include "support/jpeg_files.h"
#include "support/jpeg_reference.h"
#include "writers/jpeg_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <jerror.h>
#include <thread>

using namespace duovak;
using writers::JpegOptions;

namespace {

class RecordingBoxes : public Boxes {
  public:
    void message(const QString& text) override { messages << text; }
    Answer confirm(const QString&) override { return Answer::No; }
    void error(const QString& text) override { errors << text; }
    QStringList messages;
    QStringList errors;
};

// Draw errors go to these boxes while it lives.
class BoxesSwap {
  public:
    BoxesSwap() { reportDrawErrorsThroughDispatch(Dispatch(boxes)); }
    ~BoxesSwap() { setDrawErrorSink({}); }
    RecordingBoxes boxes;
};

QImage paintInto(const Picture& picture, QSize canvas, const QRect& target) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    picture.draw(painter, target);
    return image;
}

// A progressive file whose header reads well and whose data holds a second
// frame header: an error found only when the picture decodes.
QByteArray failingInTheData() {
    JpegOptions options;
    options.progressive = true;
    return jpegfixtures::withSecondFrameHeader(
        writers::writeJpeg(jpegfixtures::photoLike(120, 90), options));
}

bool waitReady(const JpegPicture& picture, QSize size) {
    QElapsedTimer clock;
    clock.start();
    while (!picture.ready(size)) {
        if (clock.elapsed() > 20000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(JpegPicture, PreparedDecodeIsReadyBeforeTheDrawAndDrawsTheSampledPixels) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(333, 250));
    auto picture = decodeJpeg(file);
    auto& jpeg = static_cast<JpegPicture&>(*picture);
    const QSize size(97, 72);
    picture->prepare(size);
    ASSERT_TRUE(waitReady(jpeg, size));
    const QImage drawn = paintInto(*picture, {97, 97}, QRect(QPoint(0, 0), size));
    const QImage expected = sampleImage(jpegfixtures::fullDecode(file), size);
    EXPECT_EQ(drawn.copy(QRect(QPoint(0, 0), size)), expected);
    EXPECT_EQ(drawn.pixel(0, 80), qRgb(1, 2, 3)); // below the picture: untouched
}

TEST(JpegPicture, DrawsWithoutPrepareAndAtAnotherSizeThanPrepared) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(200, 100));
    auto picture = decodeJpeg(file);
    const QImage full = jpegfixtures::fullDecode(file);
    // Never prepared: decoded on the spot.
    EXPECT_EQ(paintInto(*picture, {97, 48}, {0, 0, 97, 48}), sampleImage(full, {97, 48}));
    // Prepared for one size, then drawn at another (the density changed).
    picture->prepare({194, 96});
    EXPECT_EQ(paintInto(*picture, {60, 30}, {0, 0, 60, 30}), sampleImage(full, {60, 30}));
}

TEST(JpegPicture, DestroyedWhileDecodingIsSafe) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(1200, 900));
    for (int round = 0; round < 40; ++round) {
        auto picture = decodeJpeg(file);
        picture->prepare({97, 72});
        if (round % 3 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        picture.reset();
    }
    // The queue still works for pictures that stay.
    auto kept = decodeJpeg(file);
    kept->prepare({97, 72});
    EXPECT_TRUE(waitReady(static_cast<JpegPicture&>(*kept), {97, 72}));
}

TEST(JpegPicture, DataErrorAtDrawIsReportedOnceAndDrawsNothing) {
    const QByteArray file = failingInTheData();
    ASSERT_FALSE(file.isEmpty());
    BoxesSwap swap;
    auto picture = decodeJpeg(file); // the header is good
    picture->prepare({97, 72});
    for (int draw = 0; draw < 3; ++draw) {
        const QImage drawn = paintInto(*picture, {97, 97}, {0, 0, 97, 72});
        EXPECT_EQ(drawn.pixel(50, 50), qRgb(1, 2, 3));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(swap.boxes.errors.size(), 1);
    EXPECT_EQ(swap.boxes.errors[0].toStdString(),
              "JPEG error #" + std::to_string(JERR_SOF_DUPLICATE) + ".");
}

TEST(JpegPicture, DataErrorDrawnUnderSilentReportsShowsNoBoxAndIsNotOpaque) {
    const QByteArray file = failingInTheData();
    ASSERT_FALSE(file.isEmpty());
    BoxesSwap swap;
    auto picture = decodeJpeg(file);
    EXPECT_TRUE(picture->opaque()); // not known to fail before it decodes
    {
        const SilentReports silent; // as a dialog's preview draws
        paintInto(*picture, {97, 97}, {0, 0, 97, 72});
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(swap.boxes.errors.empty());
    // It draws nothing, so what lies beneath must still be painted.
    EXPECT_FALSE(picture->opaque());
}

TEST(JpegPicture, TruncatedDataDrawsWhatWasDecodedWithoutError) {
    const QByteArray good = writers::writeJpeg(jpegfixtures::photoLike(160, 160));
    const QByteArray cut = good.left(good.size() * 2 / 3);
    BoxesSwap swap;
    auto picture = decodeJpeg(cut);
    const QImage drawn = paintInto(*picture, {97, 97}, {0, 0, 97, 97});
    QCoreApplication::processEvents();
    EXPECT_TRUE(swap.boxes.errors.isEmpty());
    // The rows before the cut are those of the whole file.
    const QImage whole = sampleImage(jpegfixtures::fullDecode(good), {97, 97});
    EXPECT_EQ(drawn.copy(0, 0, 97, 20), whole.copy(0, 0, 97, 20));
}

TEST(JpegPicture, LoadPictureFileReadsJpegByExtensionAndKeepsOldPictureOnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("CAT.JPG");
    const QString bad = dir.filePath("bad.jpeg");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(writers::writeJpeg(jpegfixtures::photoLike(640, 480)));
        QFile g(bad);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("not a jpeg");
    }
    PictureControl control("Image1", {96, 88, 97, 97}, PictureControl::Placement::Fit);
    LoadPictureFile(control, QFile::encodeName(good));
    ASSERT_NE(control.picture(), nullptr);
    EXPECT_EQ(control.pictureRect(), QRect(0, 0, 97, 72));
    const Picture* before = control.picture();
    try {
        LoadPictureFile(control, QFile::encodeName(bad));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "JPEG error #" + std::to_string(JERR_NO_SOI));
    }
    EXPECT_EQ(control.picture(), before);
}

} // namespace
