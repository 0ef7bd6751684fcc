// How LoadPictureFile picks a format by the name's extension, and what it
// says when a file opens but cannot be read.
#include "controls/picture_control.h"
#include "core/error.h"
#include "pictures/load_picture.h"
#include "pictures/loading/decode_queue.h"
#include "pictures/picture_formats.h"
#include "writers/bmp_writer.h"
#include "writers/metafile_writer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace duovak {
namespace {

std::string failureOf(PictureControl& control, const QByteArray& name) {
    try {
        LoadPictureFile(control, name);
    } catch (const Error& error) {
        return error.what();
    }
    return "loaded";
}

TEST(ExtensionRule, IsTheTextAfterTheLastDotOfTheFileItself) {
    struct Case {
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"cat.jpg", "jpg"},
        {"CAT.JPG", "JPG"},
        {"a.b.bmp", "bmp"},
        {"cat.jpg ", "jpg "},
        {".ico", "ico"},
        {"trailing.", ""},
        {"noextension", ""},
        {"", ""},
        {"folder.d/noextension", ""},
        {"folder.d/cat.wmf", "wmf"},
        // A colon is an ordinary character: there are no drive names.
        {"cat.jpg:1", "jpg:1"},
        {"name.d:noextension", "d:noextension"},
        {"a:cat.emf", "emf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionOf(c.name), QByteArray(c.extension)) << "name [" << c.name << "]";
}

class LoadPictureFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
    PictureControl control_{"Image1", QRect(96, 88, 97, 97), PictureControl::Placement::Fit};
};

TEST_F(LoadPictureFileTest, AColonIsPartOfTheExtension) {
    // Refused for its extension before any file is looked for.
    EXPECT_EQ(failureOf(control_, QFile::encodeName(dir_.filePath("cat.jpg:1"))),
              "Unknown picture file extension (.jpg:1)");
    EXPECT_EQ(control_.picture(), nullptr);
}

TEST_F(LoadPictureFileTest, AFileThatOpensButFailsToReadIsAStreamReadError) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString good = dir_.filePath("good.bmp");
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writers::writeBmp(image));
    }
    LoadPictureFile(control_, QFile::encodeName(good));
    const Picture* before = control_.picture();
    ASSERT_NE(before, nullptr);

    // The process's own memory opens for reading, but its first page is
    // never mapped, so the first read fails.
    const QString unreadable = dir_.filePath("memory.bmp");
    if (!QFile::link(QStringLiteral("/proc/self/mem"), unreadable) ||
        !QFile(unreadable).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no readable /proc/self/mem to stand for a failing file";
    EXPECT_EQ(failureOf(control_, QFile::encodeName(unreadable)), "Stream read error");
    EXPECT_EQ(control_.picture(), before);
}

TEST_F(LoadPictureFileTest, AMetafileLoadedBesideTheWorkersAnswersAsALoadHere) {
    // With workers a metafile is read and checked on a thread of its own;
    // the load still answers before it returns, with the same picture or
    // the same message.
    using namespace writers;
    EmfWriter good(QRect(0, 0, 100, 50), QRect(0, 0, 3125, 1563));
    good.selectObject(good.createBrush(gdi::BS_SOLID, qRgb(255, 0, 0)));
    good.rectangle(QRect(0, 0, 100, 50));
    EmfWriter lying(QRect(0, 0, 100, 50), QRect(0, 0, 3125, 1563));
    Bytes polygon; // bounds, then a count of points the record does not hold
    polygon.i32(0).i32(0).i32(10).i32(10).u32(1000);
    lying.raw(gdi::EMR_POLYGON, polygon.data());
    const QByteArray whole = good.finish();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* outcome;
    };
    const Case cases[] = {
        {"good.emf", whole, "loaded"},
        {"lying.emf", lying.finish(), "Metafile is not valid"},
        {"cut.emf", whole.left(whole.size() - 30), "Stream read error"},
    };
    DecodeQueue queue(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        auto outcome = [&](const PictureWorkers& workers, QSize* size) {
            try {
                *size = loadPicture(QFile::encodeName(path), workers)->naturalSize();
                return std::string("loaded");
            } catch (const Error& error) {
                return std::string(error.what());
            }
        };
        QSize here, beside;
        EXPECT_EQ(outcome({}, &here), c.outcome);
        EXPECT_EQ(outcome({&queue, nullptr}, &beside), c.outcome);
        EXPECT_EQ(here, beside);
    }
}

} // namespace
} // namespace duovak
