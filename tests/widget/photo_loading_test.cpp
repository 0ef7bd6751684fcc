// Photos on the real board: the listed start reads each file once and hands
// the decodes to the window's queue; a cell opened before its photo is ready
// shows it when it is; a restart while photos decode leaves no job behind.
#include "pictures/sampling.h"
#include "support/board_fixture.h"
#include "support/jpeg_reference.h"
#include "support/list_folder.h"
#include "writers/bmp_writer.h"
#include "writers/jpeg_writer.h"
#include "writers/metafile_writer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace duovak::testing {
namespace {

class PhotoLoadingTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(folder_.enter());
    }
    QByteArray writePhoto(const QString& name, QSize size, unsigned seed) {
        const QByteArray file =
            writers::writeJpeg(jpegfixtures::photoLike(size.width(), size.height(), seed));
        QFile out(name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        return file;
    }
    void writeList(const QStringList& names) {
        QByteArray bytes;
        for (const QString& name : names)
            bytes += QFile::encodeName(name) + "\r\n";
        folder_.writeList(bytes);
    }
    void listedStart() {
        form().menuItem(QStringLiteral("Metdoordepcgekozenplaatjesspelen1"))->trigger();
    }
    QImage cellShot(int k) {
        return form().surface().grab(cellRect(k)).toImage().convertToFormat(QImage::Format_RGB32);
    }

    ListFolder folder_;
};

TEST_F(PhotoLoadingTest, OneFileOnEveryLineIsOnePictureForAllCells) {
    writePhoto(QStringLiteral("same.jpg"), {300, 200}, 1);
    writeList(QStringList(17, QStringLiteral("same.jpg")));
    listedStart();
    EXPECT_TRUE(boxes_.shown().empty());
    for (int k = 2; k <= CellCount; ++k)
        EXPECT_EQ(form().Image(k).picture(), form().Image(1).picture()) << "cell " << k;
    form().decodeQueue().waitIdle();
    EXPECT_EQ(form().decodeQueue().pending(), 0);
}

TEST_F(PhotoLoadingTest, ACellOpenedBeforeItsPhotoIsReadyShowsItWhenItIs) {
    const QByteArray file = writePhoto(QStringLiteral("first.jpg"), {1200, 900}, 2);
    writeList(QStringList(17, QStringLiteral("first.jpg")));
    // The only worker is kept busy, so the photo cannot be ready at the click.
    form().decodeQueue().setThreadCount(1);
    std::atomic<bool> release{false};
    form().decodeQueue().post(std::make_shared<DecodeJob>([&](const std::atomic<bool>&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    listedStart();
    pressCell(1);
    ASSERT_FALSE(cover(1).visible());
    const QImage before = cellShot(1);
    release = true;
    form().decodeQueue().waitIdle();
    QCoreApplication::processEvents(); // the cell's repaint
    const QImage after = cellShot(1);
    const QImage expected = sampleImage(jpegfixtures::fullDecode(file), {97, 72});
    EXPECT_NE(before.copy(0, 0, 97, 72), expected);
    EXPECT_EQ(after.copy(0, 0, 97, 72), expected);
}

TEST_F(PhotoLoadingTest, ARestartWhilePhotosDecodeLeavesNoJobBehind) {
    QStringList names;
    for (int line = 1; line <= 17; ++line) {
        names << QStringLiteral("photo%1.jpg").arg(line);
        writePhoto(names.back(), {1600, 1200}, unsigned(line));
    }
    writeList(names);
    form().decodeQueue().setThreadCount(2);
    listedStart();
    const Picture* old = form().Image(1).picture();
    listedStart(); // at once: most old decodes have not run
    EXPECT_NE(form().Image(1).picture(), old);
    // Only the new start's 17 decodes are left, none of the old.
    EXPECT_LE(form().decodeQueue().pending(), 17);
    form().decodeQueue().waitIdle();
    EXPECT_EQ(form().decodeQueue().pending(), 0);
    EXPECT_EQ(form().decodeQueue().memoryInUse(), 0u);
    EXPECT_TRUE(boxes_.shown().empty());
}

// The threads the process runs now, but those of Qt's global pool, over
// which Qt's raster engine spreads large fills: Qt caps them at the core
// count and lets them go after half a minute without work.
int threadsBesideQtsPool() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        count += !(comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)"));
    }
    return count;
}

// Set after set, as a player tries them: good files of every kind, then
// files that claim far more than they hold, in a list that ends in a missing
// file. After any number of starts the program runs no more threads than
// after the first few.
TEST_F(PhotoLoadingTest, ManyStartsRunNoMoreThreadsThanTheFirstFew) {
    auto write = [](const QString& name, const QByteArray& bytes) {
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    writers::JpegOptions progressive;
    progressive.progressive = true;
    QStringList good, hostile;
    for (int line = 1; line <= 17; ++line) {
        const QImage image = jpegfixtures::photoLike(120 + line, 90, unsigned(line));
        const QString stem = QString::number(line);
        if (line % 4 == 0) {
            good << stem + QStringLiteral(".jpg");
            write(good.back(), writers::writeJpeg(image));
        } else if (line % 4 == 1) {
            good << stem + QStringLiteral(".jpeg");
            write(good.back(), writers::writeJpeg(image, progressive));
        } else if (line % 4 == 2) {
            good << stem + QStringLiteral(".bmp");
            write(good.back(), writers::writeBmp(image));
        } else {
            writers::EmfWriter emf(QRect(0, 0, 100, 100), QRect(0, 0, 2000, 2000));
            emf.ellipse(QRect(line, line, 60, 40));
            good << stem + QStringLiteral(".emf");
            write(good.back(), emf.finish());
        }
        hostile << QStringLiteral("claim%1.jpg").arg(line);
        write(hostile.back(),
              writers::withClaimedSize(writers::writeJpeg(image, progressive), 6000, 4000));
    }
    hostile.back() = QStringLiteral("missing.bmp");
    auto startWith = [&](const QStringList& names) {
        writeList(names);
        listedStart();
        form().decodeQueue().waitIdle();
        QCoreApplication::processEvents();
    };
    for (int start = 0; start < 5; ++start)
        startWith(start % 2 ? hostile : good);
    const int afterFew = threadsBesideQtsPool();
    for (int start = 5; start < 40; ++start)
        startWith(start % 2 ? hostile : good);
    EXPECT_LE(threadsBesideQtsPool(), afterFew);
    EXPECT_EQ(boxes_.shown().size(), 20u); // the missing file's, on every other start
}

} // namespace
} // namespace duovak::testing
