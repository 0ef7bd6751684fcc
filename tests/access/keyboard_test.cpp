// Play by keyboard: the ring over the cells, drawn only once a key has moved
// or asked for it, above whatever the cell shows; Space and Enter press
// through the mouse's routing, so every rule of play stays as it is.
#include "access_fixture.h"

#include "pictures/raster_picture.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace duovak::testing {
namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Blue = qRgb(0, 0, 255);

class Keyboard : public BoardFixture {
  protected:
    // Keys reach the board as they do in play: in the active window.
    void SetUp() override {
        BoardFixture::SetUp();
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        ASSERT_TRUE(surface().hasFocus());
    }

  public:
    QImage grabbed() {
        return form().surface().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&form().surface(), Qt::Key(key), modifiers);
    }
    BoardSurface& surface() { return form().surface(); }
    void showPicture(int k) {
        QImage image(97, 97, QImage::Format_RGB32);
        image.fill(Blue);
        form().picture(k).setPicture(std::make_unique<RasterPicture>(Picture::Kind::Bitmap, image));
    }
};

// The ring's colour at a distance from the cell's edge: black, white, black
// bands of two pixels each; nothing of the ring further in.
std::optional<QRgb> ringAt(int edge) {
    if (edge < 2 || (edge >= 4 && edge < 6))
        return Black;
    if (edge < 4)
        return White;
    return std::nullopt;
}

int edgeDistance(int x, int y) {
    return std::min({x, y, 96 - x, 96 - y});
}

// Cell k of `withRing` is the ring over what `without` shows there.
void expectRingOver(const QImage& withRing, const QImage& without, int k) {
    const QRect cell = cellRect(k);
    int wrong = 0;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 97; ++x) {
            const QPoint p = cell.topLeft() + QPoint(x, y);
            const QRgb want = ringAt(edgeDistance(x, y)).value_or(without.pixel(p));
            if (withRing.pixel(p) != want && wrong++ < 5)
                ADD_FAILURE() << "cell " << k << " at (" << x << ", " << y << "): got " << std::hex
                              << withRing.pixel(p) << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Keyboard, NoRingUntilAKeyThenAboveCoverPictureAndMarker) {
    showPicture(9);
    cover(9).hide();
    marker(16).show();
    const QImage before = grabbed();
    // Focus and clicks alone draw nothing: a mouse player's board.
    surface().setFocus();
    pressCell(20);
    pressCell(20 + 1);
    overlay().hide();
    board().CoverAll();
    board().ClearOpened();
    cover(9).hide();
    EXPECT_EQ(grabbed(), before);
    EXPECT_FALSE(surface().ringShown());

    struct Case {
        const char* what;
        std::vector<int> keys;
        int cell;
    };
    const Case cases[] = {
        {"a white cover", {Qt::Key_Right}, 2},
        {"a picture", {Qt::Key_Down, Qt::Key_Right}, 9},
        {"a maroon marker", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(Qt::Key_Home);
        for (int k : c.keys)
            key(k);
        ASSERT_EQ(surface().ringCell(), c.cell);
        const QImage with = grabbed();
        expectRingOver(with, before, c.cell);
        // Only the ringed cell differs from the board without the ring.
        QImage rest = with;
        const QRect ringed = cellRect(c.cell);
        for (int y = ringed.top(); y <= ringed.bottom(); ++y)
            for (int x = ringed.left(); x <= ringed.right(); ++x)
                rest.setPixel(x, y, before.pixel(x, y));
        EXPECT_EQ(rest, before);
    }
}

TEST_F(Keyboard, ArrowsHomeAndEndWalkTheGrid) {
    struct Case {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {1, Qt::Key_Left, 1},    {1, Qt::Key_Up, 1},     {1, Qt::Key_Right, 2},
        {1, Qt::Key_Down, 8},    {7, Qt::Key_Right, 7},  {8, Qt::Key_Left, 8},
        {9, Qt::Key_Up, 2},      {28, Qt::Key_Down, 28}, {27, Qt::Key_Down, 34},
        {34, Qt::Key_Right, 34}, {34, Qt::Key_Down, 34}, {29, Qt::Key_Down, 29},
        {17, Qt::Key_Home, 1},   {17, Qt::Key_End, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " key " << std::hex << c.key);
        surface().moveRing(c.from);
        key(c.key);
        EXPECT_EQ(surface().ringCell(), c.to);
        EXPECT_TRUE(surface().ringShown());
    }
}

TEST_F(Keyboard, TheRowsDigitThenTheColumnsPutTheRingOnAnyCell) {
    struct Case {
        const char* what;
        int from;
        std::vector<int> keys;
        int to;
    };
    const Case cases[] = {
        {"the first cell", 34, {Qt::Key_1, Qt::Key_1}, 1},
        {"a middle cell", 1, {Qt::Key_3, Qt::Key_5}, 19},
        {"the last row's end", 1, {Qt::Key_5, Qt::Key_6}, 34},
        {"the first row's end", 30, {Qt::Key_1, Qt::Key_7}, 7},
        {"the last row has no seventh: its last cell", 1, {Qt::Key_5, Qt::Key_7}, 34},
        {"a column past the grid: the row's last cell", 1, {Qt::Key_2, Qt::Key_9}, 14},
        {"0 counts as ten", 1, {Qt::Key_4, Qt::Key_0}, 28},
        {"a lone row digit moves nothing", 12, {Qt::Key_3}, 12},
        {"no row: 6 to 9 and 0 start nothing", 12, {Qt::Key_6, Qt::Key_0, Qt::Key_9}, 12},
        {"no row, then a pair", 12, {Qt::Key_8, Qt::Key_2, Qt::Key_2}, 9},
        {"after a pair the next digit is a row again",
         1,
         {Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_1},
         22},
        {"an arrow forgets the waiting row", 12, {Qt::Key_3, Qt::Key_Right, Qt::Key_5}, 13},
        {"Home forgets it too", 12, {Qt::Key_3, Qt::Key_Home, Qt::Key_2, Qt::Key_2}, 9},
        {"a pair, then an arrow from there", 1, {Qt::Key_4, Qt::Key_4, Qt::Key_Down}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        key(Qt::Key_Escape); // forgets what the last case left waiting
        surface().moveRing(c.from);
        for (int k : c.keys)
            key(k);
        EXPECT_EQ(surface().ringCell(), c.to);
        EXPECT_TRUE(surface().ringShown());
    }
    // The keypad's digits are the same keys; a jump opens nothing.
    key(Qt::Key_Escape);
    key(Qt::Key_2, Qt::KeypadModifier);
    key(Qt::Key_6, Qt::KeypadModifier);
    EXPECT_EQ(surface().ringCell(), 13);
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(openedFlags(), 0);
}

TEST_F(Keyboard, AJumpShowsTheHiddenRingAndAHeldDigitNamesNoColumn) {
    ASSERT_FALSE(surface().ringShown());
    key(Qt::Key_2);
    EXPECT_FALSE(surface().ringShown());
    // The repeats of a held 2 are not its column.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
    QCoreApplication::sendEvent(&surface(), &repeat);
    EXPECT_TRUE(repeat.isAccepted());
    EXPECT_FALSE(surface().ringShown());
    key(Qt::Key_3);
    EXPECT_TRUE(surface().ringShown());
    EXPECT_EQ(surface().ringCell(), 10);
    // A digit that is no row goes on to the window.
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QCoreApplication::sendEvent(&surface(), &seven);
    EXPECT_FALSE(seven.isAccepted());
}

TEST_F(Keyboard, ARowLeftWaitingIsForgottenWhenTheBoardLosesTheKeys) {
    surface().moveRing(1);
    key(Qt::Key_3);
    // A box takes the keys and gives them back.
    QWidget box;
    box.show();
    box.activateWindow();
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface().hasFocus(); }, 5000));
    box.close();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface().hasFocus(); }, 5000));
    key(Qt::Key_2);
    EXPECT_EQ(surface().ringCell(), 1);
    key(Qt::Key_4);
    EXPECT_EQ(surface().ringCell(), 11);
}

TEST_F(Keyboard, WhileTheRingIsHiddenSpaceOrEnterOnlyShowsIt) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"Space", Qt::Key_Space, {}},
                          {"Return", Qt::Key_Return, {}},
                          {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window each time: nothing hides the ring again.
        TearDown();
        SetUp();
        ASSERT_FALSE(surface().ringShown());
        key(c.key, c.modifiers);
        EXPECT_TRUE(surface().ringShown());
        EXPECT_EQ(surface().ringCell(), 1);
        EXPECT_EQ(visibleCovers(), 34);
        EXPECT_EQ(openedFlags(), 0);
        // The next one presses the ringed cell.
        key(c.key, c.modifiers);
        EXPECT_FALSE(cover(1).visible());
    }
}

TEST_F(Keyboard, SpaceAndEnterPressAsTheMouseDoes) {
    // The first key shows the ring, the second opens cell 1.
    key(Qt::Key_Space);
    EXPECT_TRUE(surface().ringShown());
    EXPECT_TRUE(cover(1).visible());
    key(Qt::Key_Space);
    EXPECT_FALSE(cover(1).visible());
    EXPECT_EQ(arrange(board()).opened(1), 1);
    // Again on the open cell: it lands on its picture and does nothing.
    key(Qt::Key_Return);
    EXPECT_FALSE(cover(1).visible());
    EXPECT_EQ(visibleCovers(), 33);
    // A second cell that is no partner: the overlay comes up.
    key(Qt::Key_Right);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(cover(2).visible());
    EXPECT_TRUE(overlay().visible());
    // On the overlay the press ends the turn and opens nothing.
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(openedFlags(), 0);

    // A pair: 1 and 4, then the overlay; a found cell takes no press.
    key(Qt::Key_Home);
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    boxes_.thenMessage();
    key(Qt::Key_Space);
    ASSERT_EQ(boxes_.texts(ShownBox::Kind::Message),
              std::vector<QString>{QStringLiteral("goedzo je hebt er een!")});
    EXPECT_TRUE(marker(1).visible() && marker(4).visible());
    EXPECT_TRUE(overlay().visible());
    key(Qt::Key_Space);
    EXPECT_FALSE(overlay().visible());
    key(Qt::Key_Space); // on cell 4's marker
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(openedFlags(), 0);
}

TEST_F(Keyboard, AHeldKeyIsOnePress) {
    surface().moveRing(1);
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&surface(), &first);
    EXPECT_FALSE(cover(1).visible());
    // The repeats of a held Space would land on the picture anyway; on a new
    // turn's overlay they would end it: they press nothing.
    surface().moveRing(2);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(&surface(), &repeat);
    EXPECT_TRUE(cover(2).visible());
    EXPECT_TRUE(repeat.isAccepted());
}

TEST_F(Keyboard, InASmallWindowTheRingedCellIsScrolledIntoView) {
    form().resize(400, 300);
    QCoreApplication::processEvents();
    QScrollArea& area = form().scrollArea();
    ASSERT_EQ(area.horizontalScrollBar()->value(), 0);
    key(Qt::Key_End);
    const QRect shown(-form().surface().pos(), area.viewport()->size());
    EXPECT_TRUE(shown.contains(cellRect(34))) << shown.x() << ", " << shown.y();
    key(Qt::Key_Home);
    const QRect back(-form().surface().pos(), area.viewport()->size());
    EXPECT_TRUE(back.contains(cellRect(1)));
}

TEST_F(Keyboard, KeysWithAltOrCtrlAreLeftToTheMenuAndTheDesktop) {
    for (Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier, Qt::MetaModifier})
        for (int k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Right, Qt::Key_Down, Qt::Key_End})
            key(k, modifier);
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_FALSE(surface().ringShown());
    EXPECT_EQ(surface().ringCell(), 1);
    // Keys the board has no use for go on to the window.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&surface(), &letter);
    EXPECT_FALSE(letter.isAccepted());
    EXPECT_FALSE(surface().ringShown());
}

TEST_F(Keyboard, MenuAccessKeysOpenTheMenuWhileTheBoardHasFocus) {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ASSERT_TRUE(surface().hasFocus());
    QAction* start = form().menuItem(QStringLiteral("Start1"));
    ASSERT_NE(start, nullptr);
    QTest::keyClick(&surface(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return start->menu()->isVisible(); }, 2000));
    start->menu()->close();
}

} // namespace
} // namespace duovak::testing
