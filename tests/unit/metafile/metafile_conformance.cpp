// Real-world metafiles of other projects: every good one loads and draws
// something, every damaged one loads or fails with one of our messages.
#include "pictures/fitting.h"
#include "support/metafile_test_support.h"
#include "support/shared_testdata.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace duovak {
namespace {

QString testdata(const char* folder) {
    return QStringLiteral(DUOVAK_SHARED_TESTDATA "/metafiles/") + QLatin1String(folder);
}

QStringList filesIn(const QString& dir) {
    QStringList out;
    for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
        out << dir + u'/' + name;
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// This file selects stock objects and draws nothing.
const std::set<QString> NothingDrawn = {QStringLiteral("test-030.emf")};

// Runs `check` on every file of a shared folder, under the file's name;
// skips the test (fails it under CI) where the shared data is not there.
void forEachFile(const char* folder, const std::function<void(const QString& path)>& check) {
    const QString dir = testdata(folder);
    if (!testing::sharedSuitePresent(dir))
        return;
    const QStringList files = filesIn(dir);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        check(path);
    }
}

void checkGoodFiles(const char* folder) {
    forEachFile(folder, [](const QString& path) {
        std::string error;
        const auto picture = test::decodeOrFail(readAll(path), &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->kind(), Picture::Kind::Metafile);
        const QSize natural = picture->naturalSize();
        EXPECT_GT(natural.width(), 0);
        EXPECT_GT(natural.height(), 0);
        const QSize fitted = fitPicture(natural, QSize(97, 97));
        const QImage cell = test::drawInto(*picture, fitted);
        const QImage full = test::drawInto(*picture, natural);
        if (NothingDrawn.count(QFileInfo(path).fileName())) {
            EXPECT_EQ(test::paintedPixels(cell), 0);
            return;
        }
        EXPECT_GT(test::paintedPixels(cell), 0)
            << "blank at " << fitted.width() << "x" << fitted.height();
        EXPECT_GT(test::paintedPixels(full), 0) << "blank at natural size";
        // Drawing is deterministic: a second picture of the same bytes draws the same.
        const auto again = test::decodeOrFail(readAll(path), &error);
        ASSERT_TRUE(again);
        EXPECT_EQ(test::drawInto(*again, fitted), cell);
    });
}

TEST(MetafileConformance, WmfFilesLoadAndDraw) {
    checkGoodFiles("wmf");
}

TEST(MetafileConformance, EmfFilesLoadAndDraw) {
    checkGoodFiles("emf");
}

TEST(MetafileConformance, DamagedEmfFilesLoadOrFailCleanly) {
    forEachFile("emf-corrupted", [](const QString& path) {
        std::string error;
        const auto picture = test::decodeOrFail(readAll(path), &error);
        if (!picture) {
            EXPECT_TRUE(error == "Metafile is not valid" || error == "Stream read error") << error;
            return;
        }
        const QSize fitted = fitPicture(picture->naturalSize(), QSize(97, 97));
        test::drawInto(*picture, fitted); // must not crash or hang
    });
}

} // namespace
} // namespace duovak
