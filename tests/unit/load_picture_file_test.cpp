// How LoadPictureFile picks a format by the name's extension.
#include "controls/error.h"
#include "controls/picture_control.h"
#include "pictures/load_picture_file.h"
#include "pictures/picture_formats.h"

#include <QFile>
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
        // A colon ends a drive's name as a folder separator ends a folder's.
        {"cat.jpg:1", ""},
        {"drive.d:noextension", ""},
        {"drive:cat.emf", "emf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionOf(c.name), QByteArray(c.extension)) << "name [" << c.name << "]";
}

class LoadPictureFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
    PictureControl control_{"Image1", QRect(96, 88, 97, 97), PictureControl::Placement::Fit};
};

TEST_F(LoadPictureFileTest, ADotBeforeTheLastColonGivesNoExtension) {
    // Refused for its extension before any file is looked for.
    EXPECT_EQ(failureOf(control_, QFile::encodeName(dir_.filePath("cat.jpg:1"))),
              "Unknown picture file extension (.)");
    EXPECT_EQ(control_.picture(), nullptr);
}

} // namespace
} // namespace duovak
