// The files the tree ships (board background, program icon, sample set) are
// generated and committed; these checks catch a regeneration with the wrong
// options, a renamed sample or a list file that no longer matches.
#include "controls/picture_control.h"
#include "core/error.h"
#include "pictures/load_picture.h"
#include "pictures/picture_formats.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>

namespace duovak {
namespace {

const QString kRoot = QStringLiteral(DUOVAK_SOURCE_DIR);

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

unsigned be16(const QByteArray& b, qsizetype at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

unsigned le16(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

unsigned le32(const QByteArray& b, qsizetype at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

// The background, and the one of twice the resolution for dense displays.
TEST(ShippedAssets, BackgroundsAreBaselineJpegsThreeComponentsNoSubsampling) {
    struct Case {
        const char* file;
        unsigned width, height;
    };
    for (const Case& c :
         {Case{"background.jpg", 975, 695}, Case{"background@2x.jpg", 1950, 1390}}) {
        SCOPED_TRACE(c.file);
        const QByteArray jpeg = readAll(kRoot + "/assets/" + c.file);
        ASSERT_GT(jpeg.size(), 4) << "the file is missing";
        ASSERT_EQ(be16(jpeg, 0), 0xFFD8u);
        // Walk the marker segments up to the frame header.
        qsizetype at = 2;
        while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xC0) {
            const unsigned marker = static_cast<unsigned char>(jpeg[at + 1]);
            ASSERT_EQ(static_cast<unsigned char>(jpeg[at]), 0xFF);
            ASSERT_FALSE(marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                         marker != 0xCC)
                << "frame type " << std::hex << marker << " is not baseline";
            ASSERT_NE(marker, 0xDAu) << "scan before a baseline frame header";
            at += 2 + be16(jpeg, at + 2);
        }
        ASSERT_LE(at + 19, jpeg.size()) << "no baseline frame header";
        EXPECT_EQ(static_cast<unsigned char>(jpeg[at + 4]), 8) << "bits per sample";
        EXPECT_EQ(be16(jpeg, at + 5), c.height) << "height";
        EXPECT_EQ(be16(jpeg, at + 7), c.width) << "width";
        ASSERT_EQ(static_cast<unsigned char>(jpeg[at + 9]), 3) << "components";
        for (int comp = 0; comp < 3; ++comp)
            EXPECT_EQ(static_cast<unsigned char>(jpeg[at + 11 + 3 * comp]), 0x11)
                << "sampling factors of component " << comp;
    }
}

// Every size the icon is drawn in; up to 32 pixels the 16-colour pixel art
// (the 32 x 32 one as the program always had it), above in true colour, the
// largest as PNG.
TEST(ShippedAssets, ProgramIconHoldsEverySizeThe32x32In16Colours) {
    const QByteArray ico = readAll(kRoot + "/assets/duovak.ico");
    ASSERT_GE(ico.size(), 6 + 16 + 40) << "assets/duovak.ico is missing or short";
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u) << "an icon, not a cursor";
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    ASSERT_EQ(le16(ico, 4), std::size(sizes)) << "images";
    ASSERT_GE(ico.size(), qsizetype(6 + 16 * std::size(sizes)));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const int size = sizes[i];
        SCOPED_TRACE(size);
        const qsizetype entry = 6 + 16 * qsizetype(i);
        EXPECT_EQ(static_cast<unsigned char>(ico[entry]), size & 0xFF) << "width";
        EXPECT_EQ(static_cast<unsigned char>(ico[entry + 1]), size & 0xFF) << "height";
        const unsigned offset = le32(ico, entry + 12);
        ASSERT_LE(offset + 40, static_cast<unsigned>(ico.size()));
        if (size <= 32) {
            EXPECT_EQ(static_cast<unsigned char>(ico[entry + 2]), 16) << "colour count";
            EXPECT_EQ(le16(ico, entry + 6), 4u) << "bits per pixel in the directory";
            EXPECT_EQ(le32(ico, offset), 40u) << "BITMAPINFOHEADER";
            EXPECT_EQ(le16(ico, offset + 14), 4u) << "bits per pixel of the bitmap";
        } else if (size < 256) {
            EXPECT_EQ(le16(ico, entry + 6), 32u) << "bits per pixel in the directory";
            EXPECT_EQ(le32(ico, offset), 40u) << "BITMAPINFOHEADER";
        } else {
            EXPECT_EQ(ico.mid(offset, 8), QByteArray("\x89PNG\r\n\x1a\n", 8)) << "a PNG";
        }
    }

    // The program's own decoder reads it too (a picture file like any other).
    const std::unique_ptr<Picture> picture =
        findPictureFormat("ico")->decodeSized(ico, QSize(97, 97));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->naturalSize().isEmpty());

    // Qt, which makes the window icon of it, finds every size.
    const QIcon icon(kRoot + "/assets/duovak.ico");
    std::set<int> found;
    for (const QSize& available : icon.availableSizes())
        found.insert(available.width());
    EXPECT_EQ(found, std::set<int>(std::begin(sizes), std::end(sizes)));
}

// The names of examples/plaatjes.txt, which must end every line in CR LF.
std::vector<QByteArray> listedNames() {
    const QByteArray list = readAll(kRoot + "/examples/plaatjes.txt");
    std::vector<QByteArray> names;
    for (const QByteArray& line : list.split('\n'))
        names.push_back(line);
    EXPECT_TRUE(list.endsWith("\r\n")) << "the last line has its line end";
    names.pop_back(); // after the last line end
    for (QByteArray& name : names) {
        EXPECT_TRUE(name.endsWith('\r')) << name.constData() << ": line end is not CR LF";
        name.chop(1);
    }
    return names;
}

TEST(ShippedSamples, ListNamesSeventeenDistinctFilesOfThePictureFolder) {
    const std::vector<QByteArray> names = listedNames();
    EXPECT_EQ(names.size(), 17u);
    std::set<QByteArray> distinct;
    for (const QByteArray& name : names) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(name.trimmed(), name) << "blanks around " << name.constData();
        EXPECT_TRUE(distinct.insert(name).second) << name.constData() << " twice";
        // The exact name: the file system tells case apart.
        EXPECT_TRUE(QFileInfo(kRoot + "/examples/pictures/" + QString::fromLatin1(name)).isFile())
            << name.constData() << " is not in examples/pictures";
    }
}

TEST(ShippedSamples, EveryPictureFormatHasASampleAndOneNameIsInCapitals) {
    std::set<QByteArray> sampled;
    bool capitals = false;
    for (const QByteArray& name : listedNames()) {
        const QByteArray extension = extensionOf(name);
        sampled.insert(extension.toLower());
        capitals = capitals || extension != extension.toLower();
    }
    for (const PictureFormat& format : PictureFormats())
        EXPECT_TRUE(sampled.count(format.extension)) << "no ." << format.extension.constData();
    EXPECT_EQ(sampled.size(), PictureFormats().size()) << "a sample of an unread format";
    EXPECT_TRUE(capitals);
}

// Loads each sample as a cell does and paints it into a 97 x 97 cell: it
// must load and must paint a fair part of where it is drawn.
TEST(ShippedSamples, EverySampleLoadsAndPaints) {
    QFileInfo pictures(kRoot + "/examples/pictures");
    int checked = 0;
    for (const QByteArray& name : listedNames()) {
        SCOPED_TRACE(name.constData());
        const QByteArray path = (pictures.absoluteFilePath() + '/').toLocal8Bit() + name;
        PictureControl cell(QStringLiteral("Image1"), QRect(0, 0, 97, 97),
                            PictureControl::Placement::Fit);
        try {
            LoadPictureFile(cell, path);
        } catch (const Error& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_TRUE(cell.picture());
        EXPECT_FALSE(cell.picture()->naturalSize().isEmpty());
        QImage image(97, 97, QImage::Format_RGB32);
        const QRgb untouched = qRgb(1, 2, 3);
        image.fill(untouched);
        QPainter painter(&image);
        cell.paint(painter);
        painter.end();
        int painted = 0;
        for (int y = 0; y < 97; ++y)
            for (int x = 0; x < 97; ++x)
                painted += image.pixel(x, y) != (untouched | 0xFF000000u);
        // Icons keep their transparent corners: a tenth of the drawn area.
        const QRect drawn = cell.pictureRect() & QRect(0, 0, 97, 97);
        EXPECT_GT(painted, drawn.width() * drawn.height() / 10);
        ++checked;
    }
    EXPECT_EQ(checked, 17);
}

} // namespace
} // namespace duovak
