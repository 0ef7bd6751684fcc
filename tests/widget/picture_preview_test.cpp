// The preview pane of the picture-open dialogs and its "Preview" window.
#include "app/dialogs/picture_dialog.h"
#include "app/dialogs/picture_preview.h"
#include "dialog_driver.h"
#include "picture_files.h"
#include "pictures/fitting.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace duovak::testing {
namespace {

// No grey can pass near() against this colour: red 200 needs a level of at least 176, green 40 one
// of at most 64. A grey, black or white background therefore adds nothing to a pixel count.
const QColor Fill(200, 40, 160);

// A valid 1 x 1 GIF: refused for its extension, not its content.
const QByteArray OneDotGif = QByteArray::fromHex(
    "4749463839610100010080000000000000ffffff21f90401000000002c00000000010001000002024401003b");

// Each channel may differ by up to 24, because JPEG compression and scaling shift colours
// slightly. For Fill that accepts red 176 to 224, green 16 to 64 and blue 136 to 184.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
           std::abs(a.blue() - b.blue()) <= 24;
}

int pixelsLike(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixelColor(x, y), colour);
    return n;
}

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class PicturePreviewTest : public ::testing::Test {
  protected:
    // The pane must be on screen before a test sends it clicks or grabs it. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        preview_.resize(220, 260);
        preview_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview_));
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave the window open; one that never opened
        // it may get null here.
        if (QDialog* window = preview_.previewWindow())
            window->close();
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // The pane once its picture has decoded: the first paint starts the
    // decode on the pane's worker, the next shows the result.
    QImage paneImage() {
        preview_.view().grab();
        preview_.decodeQueue().waitIdle();
        return preview_.view().grab().toImage();
    }

    QTemporaryDir dir_;
    PicturePreview preview_;
};

// Every kind that loads shows its natural size in the caption and is drawn
// fitted into the pane and centred.
TEST_F(PicturePreviewTest, ShowsAPictureThatLoadsFittedAndCentred) {
    struct Case {
        const char* name;
        const char* format;
        QSize size;
    };
    // The sizes lie on both sides of the 220 x 260 widget: 400 x 100 is too wide, 60 x 500 too
    // tall, 300 x 300 both, and the rest are smaller. Two names have upper-case extensions, so
    // matching has to ignore case.
    const std::vector<Case> cases = {
        {"small.bmp", "bmp", {40, 30}}, {"wide.bmp", "bmp", {400, 100}},
        {"tall.BMP", "bmp", {60, 500}}, {"icon.ico", "ico", {32, 32}},
        {"photo.jpg", "jpg", {50, 20}}, {"photo.JPEG", "jpg", {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview_.showFile(writePicture(path(c.name), c.size, Fill, c.format));
        // Picture, caption and button are checked before anything waits for the decoder, so they
        // must be right as soon as showFile() returns. Only the pixels may come later.
        ASSERT_NE(preview_.picture(), nullptr);
        EXPECT_EQ(preview_.caption(),
                  QStringLiteral(" (%1x%2)").arg(c.size.width()).arg(c.size.height()));
        EXPECT_TRUE(preview_.previewButton().isEnabled());

        const QRect area = preview_.view().contentsRect();
        const QRect drawn = preview_.view().pictureRect();
        EXPECT_EQ(drawn.size(), fitPicture(c.size, area.size()));
        // QRect::center() rounds to whole pixels, so two centred rectangles whose sizes differ in
        // parity can be one pixel apart.
        EXPECT_LE(std::abs(drawn.center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(drawn.center().y() - area.center().y()), 1);

        const QImage image = paneImage();
        EXPECT_TRUE(near(image.pixelColor(drawn.center()), Fill));
        // The count is held between nine tenths of the drawn area and that area plus two rows. A
        // 40 x 30 drawing needs 1080 to 1280 matching pixels: fewer means it is not filled, more
        // means colour lies outside pictureRect().
        EXPECT_GE(pixelsLike(image, Fill), drawn.width() * drawn.height() * 9 / 10);
        EXPECT_LE(pixelsLike(image, Fill), drawn.width() * drawn.height() + 2 * drawn.width());
    }
}

// A file that is missing or does not load shows "(None)"; no message.
TEST_F(PicturePreviewTest, ShowsNoneForWhatDoesNotLoad) {
    writeBytes(path("any.gif"), OneDotGif);
    writeGarbage(path("corrupt.bmp"));
    writeGarbage(path("corrupt.jpg"));
    writeGarbage(path("corrupt.ico"));
    // A directory with a picture's name exists on disk, so a check for existence alone would not
    // refuse it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.bmp"));
    const QString valid = writePicture(path("valid.bmp"), {40, 40}, Fill);
    for (const char* name : {"missing.bmp", "any.gif", "corrupt.bmp", "corrupt.jpg", "corrupt.ico",
                             "folder.bmp", ""}) {
        SCOPED_TRACE(name);
        // Each round first loads a good picture, so "(None)" has to replace something. Without
        // this, a showFile() that ignored bad files would pass from the second name on.
        preview_.showFile(valid);
        ASSERT_NE(preview_.picture(), nullptr);
        // The empty name goes in as a null string, because path("") would give the temporary
        // directory itself.
        preview_.showFile(*name ? path(name) : QString());
        EXPECT_EQ(preview_.picture(), nullptr);
        EXPECT_EQ(preview_.caption(), "Picture:");
        EXPECT_FALSE(preview_.previewButton().isEnabled());
        EXPECT_EQ(pixelsLike(paneImage(), Fill), 0);
    }
    EXPECT_EQ(preview_.previewButton().toolTip(), "Preview");
}

TEST_F(PicturePreviewTest, PreviewWindowIsSizedToThePictureAndClosedByEscape) {
    const QRect screen = screenArea();
    struct Case {
        QSize picture;
        QSize window;
    };
    // Width and height are limited separately. On a 1920 x 1080 area, 120 x 90 keeps its size,
    // 2020 x 1130 becomes 1440 x 810, and 3840 x 100 becomes 1440 x 100 with its height untouched.
    const std::vector<Case> cases = {
        {{120, 90}, {120, 90}},
        {{screen.width() + 100, screen.height() + 50},
         {screen.width() * 3 / 4, screen.height() * 3 / 4}},
        {{screen.width() * 2, 100}, {screen.width() * 3 / 4, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.width());
        preview_.showFile(writePicture(path("p.bmp"), c.picture, Fill));
        QTest::mouseClick(&preview_.previewButton(), Qt::LeftButton);
        QDialog* window = preview_.previewWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowTitle(), "Preview");
        // The mask leaves only the window type, so hint flags such as a close button do not affect
        // the comparison.
        EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_EQ(window->size(), c.window);
        // size() leaves the window frame out and frameGeometry() includes it: the content matches
        // the expected size, while the window with its frame is what gets centred.
        EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
        EXPECT_LT(window->minimumWidth(), window->maximumWidth()); // sizable

        const QImage image = window->grab().toImage();
        EXPECT_TRUE(near(image.pixelColor(image.rect().center()), Fill));

        QTest::keyClick(window, Qt::Key_Escape);
        // The pointer is used again after Escape, so closing may hide the dialog but must not
        // delete it at once.
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PicturePreviewTest, DoubleClickOnThePaneOpensThePreviewWhenThereIsAPicture) {
    preview_.showFile(path("missing.bmp"));
    QTest::mouseDClick(&preview_.view(), Qt::LeftButton);
    // Both no window at all and a hidden one count as not opened.
    EXPECT_TRUE(preview_.previewWindow() == nullptr || !preview_.previewWindow()->isVisible());

    preview_.showFile(writePicture(path("p.bmp"), {64, 48}, Fill));
    QTest::mouseDClick(&preview_.view(), Qt::LeftButton);
    ASSERT_NE(preview_.previewWindow(), nullptr);
    EXPECT_TRUE(preview_.previewWindow()->isVisible());
    EXPECT_EQ(preview_.previewWindow()->size(), QSize(64, 48));
}

// In the dialog the pane follows the file the player selects in the list,
// starts with the remembered file, and has no say in what is confirmed.
TEST(PreviewInDialogTest, FollowsTheSelectedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writePicture(dir.filePath("a.bmp"), {40, 30}, Fill);
    writeGarbage(dir.filePath("b.bmp"));
    writePicture(dir.filePath("c.bmp"), {16, 12}, Fill);

    PictureDialog dialog;
    DialogScript script;
    // The step is queued before execute(), which returns its result only once the step has closed
    // the dialog with pressOpen().
    script.then([&](QFileDialog& d) {
        auto* preview = d.findChild<PicturePreview*>();
        ASSERT_NE(preview, nullptr);
        QAbstractItemView& list = fileView(d);
        // Pane and list can have different parents, so both edges are mapped to the dialog before
        // comparing. The pane must start at or beyond the list's right edge.
        EXPECT_GE(preview->mapTo(&d, QPoint(0, 0)).x(),
                  list.mapTo(&d, QPoint(list.width(), 0)).x());
        EXPECT_EQ(preview->caption(), "Picture:");
        d.setDirectory(dir.path());
        clickEntry(d, "a.bmp");
        EXPECT_EQ(preview->caption(), " (40x30)");
        clickEntry(d, "b.bmp");
        EXPECT_EQ(preview->caption(), "Picture:");
        EXPECT_FALSE(preview->previewButton().isEnabled());
        // The pane is put back on a.bmp before c.bmp is typed, so the result shows that the typed
        // name decides, not the picture last clicked.
        clickEntry(d, "a.bmp");
        typeName(d, "c.bmp");
        pressOpen(d);
    });
    EXPECT_EQ(dialog.execute(), std::optional<QString>(dir.filePath("c.bmp")));

    // The same dialog runs again with nothing clicked, so the 16 x 12 caption can only come from
    // the file confirmed in the first run.
    script.then([&](QFileDialog& d) {
        auto* preview = d.findChild<PicturePreview*>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->caption(), " (16x12)");
        pressCancel(d);
    });
    EXPECT_FALSE(dialog.execute());
}

} // namespace
} // namespace duovak::testing
