// The public bitmap conformance suite: good files decode (pixel-exact where a
// reference rendering exists), bad files fail cleanly, questionable files do
// either.
#include "support/raster_test_support.h"
#include "support/shared_testdata.h"

#include <QDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace duovak {
namespace {

using testing::failureOf;
using testing::fileBytes;
using testing::rasterImage;
using testing::rgbDifferences;
using testing::sharedSuitePresent;

const QString Suite = QStringLiteral(DUOVAK_SHARED_TESTDATA "/bmpsuite");

QStringList filesIn(const QString& folder) {
    return QDir(Suite + "/" + folder).entryList({"*.bmp"}, QDir::Files, QDir::Name);
}

// The reference rendering of each good file. Several files hold the same
// picture in other encodings and share one reference.
const std::map<QString, QString> References = {
    {"pal1.bmp", "pal1.png"},
    {"pal1wb.bmp", "pal1.png"},
    {"pal1bg.bmp", "pal1bg.png"},
    {"pal4.bmp", "pal4.png"},
    {"pal4rle.bmp", "pal4.png"},
    {"pal8.bmp", "pal8.png"},
    {"pal8-0.bmp", "pal8.png"},
    {"pal8os2.bmp", "pal8.png"},
    {"pal8rle.bmp", "pal8.png"},
    {"pal8topdown.bmp", "pal8.png"},
    {"pal8v4.bmp", "pal8.png"},
    {"pal8v5.bmp", "pal8.png"},
    {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"pal8w124.bmp", "pal8w124.png"},
    {"pal8w125.bmp", "pal8w125.png"},
    {"pal8w126.bmp", "pal8w126.png"},
    {"rgb16.bmp", "rgb16.png"},
    {"rgb16-565.bmp", "rgb16-565.png"},
    {"rgb16-565pal.bmp", "rgb16-565.png"},
    {"rgb24.bmp", "rgb24.png"},
    {"rgb24pal.bmp", "rgb24.png"},
    {"rgb32.bmp", "rgb24.png"},
    {"rgb32bf.bmp", "rgb24.png"},
};

// The 8-bit references were rendered with green 0x2A where the files'
// palettes say 0x2B; every other colour matches exactly.
bool paletteReference(const QString& reference) {
    return reference.startsWith("pal8");
}

TEST(BmpConformance, GoodFilesDecodeLikeTheirReferences) {
    if (!sharedSuitePresent(Suite))
        return;
    const QStringList files = filesIn("g");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<Picture> picture;
        ASSERT_NO_THROW(picture = decodeBitmap(fileBytes(Suite + "/g/" + name)));
        EXPECT_EQ(picture->kind(), Picture::Kind::Bitmap);
        const auto found = References.find(name);
        ASSERT_NE(found, References.end()) << "no reference mapped";
        const QImage reference = QImage(Suite + "/html/" + found->second);
        ASSERT_FALSE(reference.isNull());
        const QImage decoded = rasterImage(*picture);
        ASSERT_EQ(decoded.size(), reference.size());
        if (!paletteReference(found->second)) {
            EXPECT_EQ(rgbDifferences(decoded, reference), 0);
            continue;
        }
        // Every difference is that one green level, and every pixel of that
        // level differs.
        const QImage want = reference.convertToFormat(QImage::Format_RGB32);
        int level = 0;
        int differing = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const QRgb got = decoded.pixel(x, y);
                const QRgb ref = want.pixel(x, y);
                level += qGreen(got) == 0x2B;
                if ((got & 0xFFFFFF) == (ref & 0xFFFFFF))
                    continue;
                ++differing;
                EXPECT_EQ(qGreen(got), 0x2B);
                EXPECT_EQ(qGreen(ref), 0x2A);
                EXPECT_EQ(qRed(got), qRed(ref));
                EXPECT_EQ(qBlue(got), qBlue(ref));
            }
        EXPECT_EQ(differing, level);
    }
}

TEST(BmpConformance, BadFilesFailWithTheirMessage) {
    if (!sharedSuitePresent(Suite))
        return;
    const std::string invalid = "Bitmap image is not valid";
    const std::string ended = "Stream read error";
    const std::map<QString, std::string> expected = {
        {"badbitcount.bmp", invalid},    // 30000 bits per pixel
        {"badbitssize.bmp", ended},      // image size field far beyond the file
        {"baddens1.bmp", invalid},       // densities 10^7 : 1
        {"baddens2.bmp", invalid},       // densities 1 : 10^7
        {"badfilesize.bmp", ended},      // file size field far beyond the file
        {"badheadersize.bmp", invalid},  // a 66-byte info header
        {"badpalettesize.bmp", invalid}, // 305 million colours
        {"badplanes.bmp", invalid},      // 30000 planes
        {"badrle.bmp", invalid},         // runs past the end of a row
        {"badwidth.bmp", invalid},       // negative width
        {"pal8badindex.bmp", invalid},   // pixels beyond the 101-colour palette
        {"reallybig.bmp", ended},        // 3 000 000 x 2 000 000 in 24 KB
        {"rletopdown.bmp", invalid},     // compressed and top-down
        {"shortfile.bmp", ended},        // cut off in the pixels
    };
    const QStringList files = filesIn("b");
    ASSERT_EQ(files.size(), qsizetype(expected.size()));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(failureOf(decodeBitmap, fileBytes(Suite + "/b/" + name)), found->second);
    }
}

TEST(BmpConformance, QuestionableFilesDecodeOrFailCleanly) {
    if (!sharedSuitePresent(Suite))
        return;
    // Files we knowingly refuse: compression schemes that embed other formats.
    const std::set<QString> refused = {"rgb24jpeg.bmp", "rgb24png.bmp"};
    const QStringList files = filesIn("q");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = fileBytes(Suite + "/q/" + name);
        const std::string failure = failureOf(decodeBitmap, bytes);
        if (refused.count(name)) {
            EXPECT_EQ(failure, "Bitmap image is not valid");
            continue;
        }
        EXPECT_EQ(failure, "");
        if (failure.empty()) {
            const auto picture = decodeBitmap(bytes);
            EXPECT_EQ(picture->naturalSize(), QSize(127, 64));
            EXPECT_FALSE(rasterImage(*picture).hasAlphaChannel());
        }
    }
}

// The 24- and 32-bit questionable files hold the same picture as rgb24.bmp,
// however their channels are laid out.
TEST(BmpConformance, QuestionableTrueColourLayoutsMatchTheReference) {
    if (!sharedSuitePresent(Suite))
        return;
    for (const char* name : {"rgb24largepal.bmp", "rgb24lprof.bmp", "rgb24prof.bmp",
                             "rgb32bf-xbgr.bmp", "rgb32fakealpha.bmp", "rgb32h52.bmp"}) {
        SCOPED_TRACE(name);
        const auto picture = decodeBitmap(fileBytes(Suite + "/q/" + name));
        EXPECT_EQ(rgbDifferences(rasterImage(*picture), QImage(Suite + "/html/rgb24.png")), 0);
    }
}

} // namespace
} // namespace duovak
