/*
 * Checks the memory board's appearance pixel by pixel, from single cells and labels to the whole
 * window when enlarged or scrolled. The fixture loads a background whose colour encodes its
 * position, and the tests lay plain coloured pictures over it, so a shifted, scaled or leaking
 * pixel gives a wrong colour. Images come from two routes, a grab of the live widget and the
 * control list painted straight into an image, and one test requires both to agree. Controls are
 * shown, hidden or pressed first and the image taken afterwards, since an image keeps the state of
 * its moment.
 */
#include "pictures/raster_picture.h"
#include "support/board_fixture.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace duovak::testing {
namespace {

// qRgb sets full alpha, as QImage::pixel does for Format_RGB32, so these values compare directly
// with pixels read back.
const QRgb Mint = qRgb(192, 220, 192);
const QRgb White = qRgb(255, 255, 255);
const QRgb Maroon = qRgb(128, 0, 0);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Olive = qRgb(128, 128, 0);
const QRgb Blue = qRgb(0, 0, 255);

// A background of known content: each pixel tells where it is.
QRgb backgroundAt(int x, int y) {
    // Blue numbers the 251 by 241 tile and red and green the place within it: (300, 10) gives (49,
    // 10, 18). Within the 975 by 695 image blue runs from 1 to 58, so no two pixels are alike and
    // none equals a named colour above, whose blue is 0 or at least 192.
    return qRgb(x % 251, y % 241, 17 * (x / 251) + 3 * (y / 241) + 1);
}

QImage knownBackground() {
    // Larger than the 937 by 641 board on purpose, so that a missing clip or a picture scaled to
    // fit would show.
    QImage image(975, 695, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, backgroundAt(x, y));
    return image;
}

std::unique_ptr<Picture> solid(QSize size, QRgb colour,
                               Picture::Kind kind = Picture::Kind::Bitmap) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return std::make_unique<RasterPicture>(kind, image);
}

class BoardPixels : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The base SetUp must run first, as the form is used here. The picture takes the image
        // directly, with no JPEG encoding here that could alter the exact colours.
        form().Image(35).setPicture(
            std::make_unique<RasterPicture>(Picture::Kind::Jpeg, knownBackground()));
    }

  public:
    // The board as the surface paints it on the screen.
    QImage grabbed() {
        // The conversion gives grabs the same format as painted(), so whole images can be compared
        // with ==.
        return form().surface().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The control list painted into an image larger than the board.
    QImage painted(QSize size = {937, 641}, QRgb fill = Olive) {
        QImage image(size, QImage::Format_RGB32);
        // The fill shows through wherever no control paints. Olive is also what the window shows
        // there, so the default result can equal a grab.
        image.fill(fill);
        QPainter painter(&image);
        form().controls().paint(painter, QRect(QPoint(0, 0), size));
        return image;
    }
    // One control painted on its own, in control coordinates.
    static QImage alone(const Control& control) {
        QImage image(control.rect().size(), QImage::Format_RGB32);
        image.fill(Olive);
        QPainter painter(&image);
        // Keeps a control to its own rectangle, as text could otherwise run past it. The result
        // can then be compared with a copy of that rectangle from the board.
        painter.setClipRect(QRect(QPoint(0, 0), control.rect().size()));
        control.paint(painter);
        return image;
    }
};

// Every pixel of cell k, in cell coordinates, by `expected`.
template <class F> void expectCell(const QImage& board, int k, F expected) {
    const QRect cell = cellRect(k);
    // Counts all mismatches but reports the first five, so a wholly wrong cell does not print 9409
    // messages.
    int wrong = 0;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 97; ++x) {
            const QRgb want = expected(x, y);
            const QRgb got = board.pixel(cell.x() + x, cell.y() + y);
            if (got != want && wrong++ < 5)
                ADD_FAILURE() << "cell " << k << " at (" << x << ", " << y << "): got " << std::hex
                              << got << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0) << "wrong pixels in cell " << k;
}

int edgeDistance(int x, int y) {
    // 0 on the outermost pixels and 48 at the centre (48, 48). A test for less than 6 therefore
    // selects a frame six pixels wide around an 85 by 85 middle.
    return std::min({x, y, 96 - x, 96 - y});
}

TEST_F(BoardPixels, CoverHidesThePictureBeneathWhole) {
    // Blue occurs nowhere in a cover, so any part of the picture showing through counts as wrong.
    form().Image(9).setPicture(solid({97, 97}, Blue));
    const QImage board = grabbed();
    expectCell(board, 9, [](int x, int y) { return edgeDistance(x, y) < 6 ? Mint : White; });
    // An empty cell's cover looks the same.
    expectCell(board, 1, [](int x, int y) { return edgeDistance(x, y) < 6 ? Mint : White; });
}

TEST_F(BoardPixels, FoundMarkerIsMaroonWithABlackEdge) {
    form().Image(9).setPicture(solid({97, 97}, Blue));
    // The marker must look the same whether or not the cover is still up beneath it.
    for (bool coverShown : {true, false}) {
        SCOPED_TRACE(coverShown);
        cover(9).setVisible(coverShown);
        marker(9).show();
        expectCell(grabbed(), 9,
                   [](int x, int y) { return edgeDistance(x, y) < 1 ? Black : Maroon; });
    }
}

TEST_F(BoardPixels, OpenCellShowsItsPictureFittedFromTheTopLeft) {
    struct Case {
        QSize picture;
        QSize drawn;
    };
    // Large pictures shrink in proportion with fractions dropped: 200 x 100 becomes 97 wide and
    // 100 * 97 / 200 = 48.5, so 48 high. Small ones keep their size.
    const Case cases[] = {
        {{97, 97}, {97, 97}},
        {{10, 10}, {10, 10}},
        {{200, 100}, {97, 48}},
        {{50, 200}, {24, 97}},
    };
    const QRect cell = cellRect(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture.width() << " x " << c.picture.height());
        form().Image(17).setPicture(solid(c.picture, Blue));
        cover(17).hide();
        expectCell(grabbed(), 17, [&](int x, int y) {
            return x < c.drawn.width() && y < c.drawn.height()
                       ? Blue
                       : backgroundAt(cell.x() + x, cell.y() + y);
        });
    }
}

TEST_F(BoardPixels, EmptyPictureControlDrawsNothing) {
    cover(20).hide();
    const QRect cell = cellRect(20);
    expectCell(grabbed(), 20,
               [&](int x, int y) { return backgroundAt(cell.x() + x, cell.y() + y); });
}

TEST_F(BoardPixels, BackgroundAtNaturalSizeClippedToTheBoard) {
    // Wider and higher than both board and background picture, so the olive points below can tell
    // clipping at the board from the picture simply ending.
    const QImage board = painted({1000, 720}, Olive);
    for (const QPoint p :
         {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(95, 87), QPoint(300, 10),
          QPoint(936, 640), QPoint(936, 0), QPoint(0, 640), QPoint(850, 300)})
        EXPECT_EQ(board.pixel(p), backgroundAt(p.x(), p.y())) << p.x() << ", " << p.y();
    // Nothing of the picture's last 38 columns and 54 rows.
    for (const QPoint p : {QPoint(937, 0), QPoint(974, 694), QPoint(0, 641), QPoint(937, 641)})
        EXPECT_EQ(board.pixel(p), Olive) << p.x() << ", " << p.y();
    const QImage shown = grabbed();
    EXPECT_EQ(shown.size(), QSize(937, 641));
    EXPECT_EQ(shown, painted());
}

TEST_F(BoardPixels, WithoutABackgroundTheWindowColourShows) {
    form().Image(35).setPicture(nullptr);
    const QImage board = grabbed();
    EXPECT_EQ(board.pixel(0, 0), Olive);
    EXPECT_EQ(board.pixel(936, 640), Olive);
    // The covers are still up, so this point, x = 196, has to lie beside them.
    EXPECT_EQ(board.pixel(96 + 97 + 3, 100), Olive);
}

TEST_F(BoardPixels, OverlayFrameOnTheBoardEdgesOnly) {
    // An open picture, a marker and the remaining covers give the overlay different things to lie
    // over, and all must stay unchanged inside its frame.
    form().Image(3).setPicture(solid({97, 97}, Blue));
    cover(3).hide();
    marker(9).show();
    const QImage without = grabbed();
    overlay().show();
    const QImage with = grabbed();
    int frame = 0;
    for (int y = 0; y < 641; ++y)
        for (int x = 0; x < 937; ++x) {
            const bool edge = x == 0 || x == 936 || y == 0 || y == 640;
            if (edge) {
                // The background has no black pixels, so black counted here comes from the frame.
                frame += with.pixel(x, y) == Black;
            } else if (with.pixel(x, y) != without.pixel(x, y)) {
                ADD_FAILURE() << "the overlay changed (" << x << ", " << y << ")";
                // One difference is enough; going on could report nearly 600,000 pixels.
                return;
            }
        }
    // The top and bottom rows include the corners, so each side column adds 641 - 2 = 639 pixels,
    // 3152 in all.
    EXPECT_EQ(frame, 2 * 937 + 2 * 639);
    overlay().hide();
    EXPECT_EQ(grabbed(), without);
}

// Only colours between the background and the text colour: the label's own
// background, its text and the smoothing between them.
void expectOnlyBetween(const QImage& image, const QRect& rect, QRgb text, QRgb background,
                       bool textExpected) {
    // Comparing red alone suffices, as it is 0 in black and 255 in yellow. With black text on
    // yellow, (100, 100, 0) is 100 from the text and 155 from the background, and counts as text.
    int textPixels = 0;
    int stray = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Nearer the text colour than the background.
            textPixels += std::abs(qRed(c) - qRed(text)) < std::abs(qRed(c) - qRed(background));
            // Black to yellow: red equals green, no blue.
            stray += !(qRed(c) == qGreen(c) && qBlue(c) == 0) && c != background;
        }
    // Background picture pixels have some blue, so a label that let them through would fail here,
    // as would coloured smoothing of the letters.
    EXPECT_EQ(stray, 0);
    if (textExpected)
        EXPECT_GT(textPixels, 20);
    else
        EXPECT_EQ(textPixels, 0);
}

TEST_F(BoardPixels, LabelsAndTheirOverlaps) {
    // Without a caption label1 would have no text pixels for the check below to count.
    form().label1().setCaption("120");
    const QImage board = grabbed();
    if (const char* out = std::getenv("DUOVAK_SAVE_BOARD"))
        board.save(QString::fromLocal8Bit(out));
    // Label3: yellow text on the window frame colour (black).
    expectOnlyBetween(board, form().Label3().rect(), Yellow, Black, true);
    for (LabelControl* label : {&form().label1(), &form().Label2(), &form().Label4()}) {
        SCOPED_TRACE(label->name().toStdString());
        expectOnlyBetween(board, label->rect(), Black, Yellow, true);
        EXPECT_EQ(board.pixel(label->rect().bottomLeft() + QPoint(1, -1)), Yellow);
    }
    // Label4 lies above both: its whole rectangle is its own painting...
    const QImage label4 = alone(form().Label4());
    // Exact equality shows that nothing of the labels beneath shines through, not even at the
    // smoothed edges of the letters.
    EXPECT_EQ(board.copy(form().Label4().rect()), label4);
    // ...and of Label2 only the rows above it show, of label1 those below it.
    const QImage label2 = alone(form().Label2());
    // The 24 rows from 504 end at 528, where Label4 begins.
    EXPECT_EQ(board.copy(720, 504, 97, 24), label2.copy(0, 0, 97, 24));
    const QImage label1 = alone(form().label1());
    // Row 569 is 17 rows below label1's top at 552, so the copy from its own painting starts at
    // row 17.
    EXPECT_EQ(board.copy(720, 569, 97, 28), label1.copy(0, 17, 97, 28));
    // The Label4 rows over label1 differ from label1's own painting there.
    EXPECT_NE(board.copy(720, 552, 97, 17), label1.copy(0, 0, 97, 17));
    // The title is drawn from its top-left corner and cut at its right edge.
    form().Label3().setCaption("DuovakDuovakDuovak");
    const QImage wide = grabbed();
    expectOnlyBetween(wide, form().Label3().rect(), Yellow, Black, true);
    // The first pixel past the label's right edge, x = 529, must still be background although the
    // caption is longer than the label.
    EXPECT_EQ(wide.pixel(392 + 137, 40), backgroundAt(392 + 137, 40));
}

TEST_F(BoardPixels, PairFoundThenOneMorePress) {
    form().Image(9).setPicture(solid({97, 97}, Blue));
    form().Image(32).setPicture(solid({97, 97}, Blue));
    pressCell(9);
    QImage whilePraised;
    // Queued before the second press because the box opens during that press. If it did not open,
    // the image would stay null and the cell checks would fail.
    boxes_.thenMessage([&](const ShownBox&) { whilePraised = grabbed(); });
    pressCell(32);
    // Both pictures show in the box's time.
    expectCell(whilePraised, 9, [](int, int) { return Blue; });
    expectCell(whilePraised, 32, [](int, int) { return Blue; });
    const QImage found = grabbed();
    for (int k : {9, 32})
        expectCell(found, k, [](int x, int y) { return edgeDistance(x, y) < 1 ? Black : Maroon; });
    // One point on each side of the board stands for the whole overlay frame.
    EXPECT_EQ(found.pixel(0, 300), Black);
    EXPECT_EQ(found.pixel(936, 300), Black);
    EXPECT_EQ(found.pixel(400, 0), Black);
    EXPECT_EQ(found.pixel(400, 640), Black);
    // This press, away from the two cells, takes the frame away but leaves the markers.
    press({300, 20});
    const QImage after = grabbed();
    for (const QPoint p : {QPoint(0, 300), QPoint(936, 300), QPoint(400, 0), QPoint(400, 640)})
        EXPECT_EQ(after.pixel(p), backgroundAt(p.x(), p.y()));
    expectCell(after, 9, [](int x, int y) { return edgeDistance(x, y) < 1 ? Black : Maroon; });
}

TEST_F(BoardPixels, LargerWindowShowsOliveBeyondTheBoard) {
    form().show();
    form().resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QWidget* viewport = form().scrollArea().viewport();
    // These sizes guarantee that the point (999, 699) below lies inside the grabbed image.
    ASSERT_GT(viewport->width(), 1000);
    ASSERT_GT(viewport->height(), 700);
    // Grabs the viewport, not the surface, because the area beyond the board is what matters here.
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(0, 0), backgroundAt(0, 0));
    EXPECT_EQ(shown.pixel(936, 640), backgroundAt(936, 640));
    for (const QPoint p : {QPoint(937, 0), QPoint(0, 641), QPoint(999, 699), QPoint(937, 641)})
        EXPECT_EQ(shown.pixel(p), Olive) << p.x() << ", " << p.y();
    EXPECT_FALSE(form().scrollArea().horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form().scrollArea().verticalScrollBar()->isVisible());
}

TEST_F(BoardPixels, SmallerWindowScrolls) {
    form().show();
    form().resize(500, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    QScrollArea& area = form().scrollArea();
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    // Set after the window is exposed, when the layout has given the bars their final ranges; an
    // earlier maximum could be too small.
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    QWidget* viewport = area.viewport();
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Scrolled to the end, the board's bottom-right pixel is the view's.
    EXPECT_EQ(shown.pixel(viewport->width() - 1, viewport->height() - 1), backgroundAt(936, 640));
}

} // namespace
} // namespace duovak::testing
