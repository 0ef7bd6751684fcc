// A JPEG picture decodes on its queue ahead of its first draw, draws exactly
// the sampled pixels, tells its controls when it is ready, survives being
// destroyed mid-decode, keeps its open file, and reports a data error found
// only at draw time once.
#include "controls/picture_control.h"
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/jpeg/jpeg_picture.h"
#include "pictures/load_picture.h"
#include "pictures/loading/decode_queue.h"
#include "pictures/loading/draw_reports.h"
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

// A queue and reports of the test's own, as the window owns them.
struct Workers {
    // Before the queue, so it outlives a job that waits on it.
    std::atomic<bool> release{false};
    DecodeQueue queue{4};
    std::vector<std::string> reported;
    DrawReports reports{[this](const std::string& m) { reported.push_back(m); }};
    PictureWorkers get() { return {&queue, &reports}; }

    // Keeps the queue's one worker busy until `release` is set, so a job
    // posted now cannot have run yet.
    void occupyTheOneWorker() {
        queue.setThreadCount(1);
        queue.post(std::make_shared<DecodeJob>([this](const std::atomic<bool>&) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    }
};

std::unique_ptr<Picture> onQueue(const QByteArray& file, Workers& workers) {
    auto picture = decodeJpeg(file);
    picture->setWorkers(workers.get());
    return picture;
}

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

TEST(JpegPicture, PreparedDecodeRunsOnTheQueueAndDrawsTheSampledPixels) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(333, 250));
    Workers workers;
    auto picture = onQueue(file, workers);
    auto& jpeg = static_cast<JpegPicture&>(*picture);
    const QSize size(97, 72);
    picture->prepare(size);
    workers.queue.waitIdle();
    ASSERT_TRUE(jpeg.ready(size));
    EXPECT_TRUE(picture->opaque());
    const QImage drawn = paintInto(*picture, {97, 97}, QRect(QPoint(0, 0), size));
    const QImage expected = sampleImage(jpegfixtures::fullDecode(file), size);
    EXPECT_EQ(drawn.copy(QRect(QPoint(0, 0), size)), expected);
    EXPECT_EQ(drawn.pixel(0, 80), qRgb(1, 2, 3)); // below the picture: untouched
}

// A cell opened before its photo has decoded draws nothing (the board
// beneath shows), never decodes on the drawing thread, and repaints once the
// worker is done.
TEST(JpegPicture, DrawnBeforeItsDecodeIsReadyShowsItWhenReady) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(1200, 900));
    Workers workers;
    workers.occupyTheOneWorker();
    PictureControl cell("Image9", {96, 88, 97, 97}, PictureControl::Placement::Fit);
    int repaints = 0;
    cell.setChangeListener([&](const QRect&) { ++repaints; });
    cell.setPicture(onQueue(file, workers));
    const int afterLoad = repaints;
    EXPECT_FALSE(cell.picture()->opaque());
    QImage canvas(97, 97, QImage::Format_RGB32);
    canvas.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&canvas);
        cell.paint(painter);
    }
    EXPECT_EQ(canvas.pixel(40, 40), qRgb(1, 2, 3));
    workers.release = true;
    workers.queue.waitIdle();
    EXPECT_EQ(repaints, afterLoad + 1);
    {
        QPainter painter(&canvas);
        cell.paint(painter);
    }
    const QImage expected = sampleImage(jpegfixtures::fullDecode(file), {97, 72});
    EXPECT_EQ(canvas.copy(0, 0, 97, 72), expected);
}

TEST(JpegPicture, DrawsWithoutAQueueAtAnySize) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(200, 100));
    auto picture = decodeJpeg(file);
    const QImage full = jpegfixtures::fullDecode(file);
    // Never prepared: decoded on the spot.
    EXPECT_EQ(paintInto(*picture, {97, 48}, {0, 0, 97, 48}), sampleImage(full, {97, 48}));
    EXPECT_EQ(paintInto(*picture, {60, 30}, {0, 0, 60, 30}), sampleImage(full, {60, 30}));
}

TEST(JpegPicture, DestroyedWhileDecodingLeavesNoJobBehind) {
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(1200, 900));
    Workers workers;
    for (int round = 0; round < 40; ++round) {
        auto picture = onQueue(file, workers);
        picture->prepare({97, 72});
        if (round % 3 == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        picture.reset();
    }
    EXPECT_EQ(workers.queue.pending(), 0);
    // The queue still works for pictures that stay.
    auto kept = onQueue(file, workers);
    kept->prepare({97, 72});
    workers.queue.waitIdle();
    EXPECT_TRUE(static_cast<JpegPicture&>(*kept).ready({97, 72}));
}

TEST(JpegPicture, DataErrorAtDrawIsReportedOnceAndDrawsNothing) {
    const QByteArray file = failingInTheData();
    ASSERT_FALSE(file.isEmpty());
    Workers workers;
    auto picture = onQueue(file, workers); // the header is good
    picture->prepare({97, 72});
    workers.queue.waitIdle();
    for (int draw = 0; draw < 3; ++draw) {
        const QImage drawn = paintInto(*picture, {97, 97}, {0, 0, 97, 72});
        EXPECT_EQ(drawn.pixel(50, 50), qRgb(1, 2, 3));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(workers.reported.size(), 1u);
    EXPECT_EQ(workers.reported[0], "JPEG error #" + std::to_string(JERR_SOF_DUPLICATE));
    // It draws nothing, so what lies beneath must still be painted.
    EXPECT_FALSE(picture->opaque());
}

TEST(JpegPicture, DataErrorWithoutReportsGoesNowhere) {
    const QByteArray file = failingInTheData();
    auto picture = decodeJpeg(file); // as a dialog's preview loads: no reports
    paintInto(*picture, {97, 97}, {0, 0, 97, 72});
    QCoreApplication::processEvents();
    EXPECT_FALSE(picture->opaque());
}

// The picture keeps the file it opened: renamed or deleted right after the
// load, the photo still decodes, from the same open file.
TEST(JpegPicture, FileDeletedRightAfterTheLoadStillShows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray file = writers::writeJpeg(jpegfixtures::photoLike(640, 480));
    const QString path = dir.filePath("gone.jpg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Workers workers;
    workers.occupyTheOneWorker();
    PictureControl cell("Image1", {96, 88, 97, 97}, PictureControl::Placement::Fit);
    cell.setPicture(loadPicture(QFile::encodeName(path), workers.get()));
    ASSERT_TRUE(QFile::remove(path));
    workers.release = true;
    workers.queue.waitIdle();
    ASSERT_TRUE(static_cast<const JpegPicture&>(*cell.picture()).ready({97, 72}));
    const QImage drawn = paintInto(*cell.picture(), {97, 97}, {0, 0, 97, 72});
    EXPECT_EQ(drawn.copy(0, 0, 97, 72), sampleImage(jpegfixtures::fullDecode(file), {97, 72}));
}

TEST(JpegPicture, TruncatedDataDrawsWhatWasDecodedWithoutError) {
    const QByteArray good = writers::writeJpeg(jpegfixtures::photoLike(160, 160));
    const QByteArray cut = good.left(good.size() * 2 / 3);
    Workers workers;
    auto picture = onQueue(cut, workers);
    picture->prepare({97, 97});
    workers.queue.waitIdle();
    const QImage drawn = paintInto(*picture, {97, 97}, {0, 0, 97, 97});
    QCoreApplication::processEvents();
    EXPECT_TRUE(workers.reported.empty());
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
