/*
 * Tests the rules of a turn by pressing points on the board and comparing the whole BoardState
 * afterwards. A first press uncovers a cell; a second uncovers another and brings up the overlay,
 * and one more press takes the overlay away and ends the turn. If the two cells are partners, a
 * praise box opens before the markers appear. BoardState lists hidden covers, shown markers, the
 * overlay and the opened flags, in that order. Tests that play several cases hide the overlay
 * themselves, since a board reset leaves it as it is.
 */
#include "game/board.h"
#include "pictures/raster_picture.h"
#include "support/board_fixture.h"
#include "support/board_state.h"
#include "support/game_cases.h"

#include <QImage>

namespace duovak::testing {
namespace {

// Points of the board that are no cell.
const QPoint OnLabel1(768, 590);
const QPoint OnLabel2(768, 510);
const QPoint OnLabel4(768, 540);
const QPoint OnLabel3(400, 30);
const QPoint OnBackground(10, 10);
// The x comes to 196, which the tests count on to lie between two cells.
const QPoint OnGap(96 + 97 + 3, 100);

class Turns : public BoardFixture {
  public:
    // Gives the texts of the message boxes recorded so far, so one comparison checks both their
    // number and their wording.
    std::vector<QString> praises() { return boxes_.texts(ShownBox::Kind::Message); }
};

// Turn over after cells 1 and 2 (no pair: pairs 1 and 2).
BoardState missed(int j, int k) {
    // For 9 and 10 this gives both covers hidden, no marker, the overlay up and both flags set.
    return {{j, k}, {}, true, {j, k}};
}

TEST_F(Turns, Transitions) {
    struct Case {
        const char* name;
        std::vector<int> before; // cells pressed first
        // Set by showing the markers directly, without playing the pair, so no praise or flag
        // comes from them.
        std::set<int> found;     // cells whose markers show before
        QPoint point;
        BoardState after;
        int praises; // pair-found boxes of the last press
    };
    const BoardState none{};
    // An example is the second press on the partner: with 9 open, pressing 32 puts both covers
    // back, shows both markers, raises the overlay and gives one praise. The flags of 9 and 32
    // stay set until the overlay is pressed away.
    const Case cases[] = {
        // No cell open
        {"first press", {}, {}, cellCentre(9), {{9}, {}, false, {9}}, 0},
        {"first press, cell 34", {}, {}, cellCentre(34), {{34}, {}, false, {34}}, 0},
        {"found marker", {}, {1, 4}, cellCentre(4), {{}, {1, 4}, false, {}}, 0},
        {"background", {}, {}, OnBackground, none, 0},
        {"gap", {}, {}, OnGap, none, 0},
        {"label1", {}, {}, OnLabel1, none, 0},
        {"Label2", {}, {}, OnLabel2, none, 0},
        {"Label3", {}, {}, OnLabel3, none, 0},
        {"Label4", {}, {}, OnLabel4, none, 0},
        // One cell open
        {"second press, no pair", {9}, {}, cellCentre(10), missed(9, 10), 0},
        {"second press on the partner", {9}, {}, cellCentre(32), {{}, {9, 32}, true, {9, 32}}, 1},
        {"open cell's picture", {9}, {}, cellCentre(9), {{9}, {}, false, {9}}, 0},
        {"a found marker", {9}, {1, 4}, cellCentre(1), {{9}, {1, 4}, false, {9}}, 0},
        {"background", {9}, {}, OnBackground, {{9}, {}, false, {9}}, 0},
        {"label1", {9}, {}, OnLabel1, {{9}, {}, false, {9}}, 0},
        {"Label3", {9}, {}, OnLabel3, {{9}, {}, false, {9}}, 0},
        // Turn over, no pair: the overlay takes every press but on Label3 and Label4.
        {"overlay over a cover", {9, 10}, {}, cellCentre(11), none, 0},
        {"overlay over an open cell", {9, 10}, {}, cellCentre(9), none, 0},
        {"overlay over a marker", {9, 10}, {1, 4}, cellCentre(4), {{}, {1, 4}, false, {}}, 0},
        {"overlay over the partner", {9, 10}, {}, cellCentre(32), none, 0},
        {"overlay over label1", {9, 10}, {}, OnLabel1, none, 0},
        {"overlay over Label2", {9, 10}, {}, OnLabel2, none, 0},
        {"overlay over the background", {9, 10}, {}, OnBackground, none, 0},
        {"overlay over a gap", {9, 10}, {}, OnGap, none, 0},
        {"Label3 above the overlay", {9, 10}, {}, OnLabel3, missed(9, 10), 0},
        {"Label4 above the overlay", {9, 10}, {}, OnLabel4, missed(9, 10), 0},
        // Turn over, pair found
        {"after a pair, on a cover", {9, 32}, {}, cellCentre(1), {{}, {9, 32}, false, {}}, 0},
        {"after a pair, on its marker", {9, 32}, {}, cellCentre(9), {{}, {9, 32}, false, {}}, 0},
        {"after a pair, Label4", {9, 32}, {}, OnLabel4, {{}, {9, 32}, true, {9, 32}}, 0},
    };
    for (const Case& c : cases) {
        // The mouse button must make no difference, so the setup and the last press are repeated
        // with three of them.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", button " << int(button));
            // An earlier case can leave the overlay up, and it would then take the first press
            // meant for a cell.
            overlay().hide();
            resetBoardAsStart();
            // Comes after the reset, which hides the markers.
            for (int k : c.found)
                marker(k).show();
            for (int k : c.before)
                pressCell(k, button);
            // Some setups find a pair and so open a praise box; clearing here leaves the boxes of
            // the last press to be counted.
            boxes_.clear();
            press(c.point, button);
            EXPECT_EQ(boardState(), c.after);
            EXPECT_EQ(praises(), std::vector<QString>(size_t(c.praises), Praise));
        }
    }
}

TEST_F(Turns, PraiseShowsBothCellsUncoveredAndNoMarkerYet) {
    pressCell(20);
    BoardState whileOpen;
    int boxesOpen = 0;
    // The handler runs while the box is open, so it catches the state between uncovering the
    // second cell and marking the pair.
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, Praise);
        EXPECT_EQ(box.caption, boxes_.title()) << "a plain box, captioned with the title";
        whileOpen = boardState();
        boxesOpen = boxes_.open();
    });
    pressCell(29);
    // At this moment both pictures are visible and neither marker nor overlay is there. These come
    // after the box is closed, when the covers return as well.
    EXPECT_EQ(whileOpen, (BoardState{{20, 29}, {}, false, {20, 29}}));
    EXPECT_EQ(boxesOpen, 1);
    EXPECT_EQ(boardState(), (BoardState{{}, {20, 29}, true, {20, 29}}));
    // One more press removes the overlay; the markers stay.
    press(OnBackground);
    EXPECT_EQ(boardState(), (BoardState{{}, {20, 29}, false, {}}));
    // A found pair is never found again: its cells take no press.
    pressCell(20);
    pressCell(29);
    EXPECT_EQ(boardState(), (BoardState{{}, {20, 29}, false, {}}));
    // Still the one box from the start: the two presses on found cells brought no second praise.
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(Turns, PressingTheOpenCellAgainStillNeedsASecondCell) {
    pressCell(13);
    pressCell(13);
    pressCell(13, Qt::RightButton);
    // The repeated presses land on the uncovered picture and change nothing, so the state is the
    // same as after one press.
    EXPECT_EQ(boardState(), (BoardState{{13}, {}, false, {13}}));
    pressCell(30);
    EXPECT_EQ(boardState(), (BoardState{{}, {13, 30}, true, {13, 30}}));
    EXPECT_EQ(praises().size(), 1u);
}

TEST_F(Turns, DoubleClicks) {
    struct Case {
        const char* name;
        std::vector<int> before;
        int cell;
        BoardState after;
        int praises;
    };
    // The state is taken after both presses. With 5 open, a double click on 6 finds the pair and
    // raises the overlay with its first press and removes the overlay with its second, which
    // leaves the two markers, no flags and one praise.
    const Case cases[] = {
        // The second press lands on the picture just uncovered.
        {"first cell of a turn", {}, 5, {{5}, {}, false, {5}}, 0},
        // The second press lands on the overlay that has just come up.
        {"second cell, no pair", {5}, 7, {}, 0},
        {"second cell, the partner", {5}, 6, {{}, {5, 6}, false, {}}, 1},
        // The first press ends the turn, the second opens the cell.
        {"while the overlay is up", {5, 7}, 8, {{8}, {}, false, {8}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlay().hide();
        resetBoardAsStart();
        for (int k : c.before)
            pressCell(k);
        boxes_.clear();
        doubleClick(cellCentre(c.cell));
        EXPECT_EQ(boardState(), c.after);
        EXPECT_EQ(praises(), std::vector<QString>(size_t(c.praises), Praise));
    }
}

TEST_F(Turns, SamePictureInTwoPairsIsAMiss) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Cells 1 and 4 are one pair, 2 and 7 another, and all four get the same picture.
    for (int k : {1, 4, 2, 7})
        form().Image(k).setPicture(std::make_unique<RasterPicture>(Picture::Kind::Bitmap, image));
    pressCell(1);
    pressCell(2);
    // Cells 1 and 2 look alike but are not partners, so the turn is a miss: the cell numbers
    // decide, not the pictures.
    EXPECT_EQ(boardState(), missed(1, 2));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(Turns, PairsWorkBeforeAnyPicture) {
    // Makes sure of the precondition: no cell has a picture yet.
    for (int k = 1; k <= 34; ++k)
        ASSERT_EQ(form().Image(k).picture(), nullptr);
    pressCell(1);
    pressCell(4);
    EXPECT_EQ(praises(), std::vector<QString>{Praise});
    // The marker's shape number is the cell number plus 34, so cells 1 and 4 have shapes 35 and
    // 38.
    EXPECT_TRUE(form().Shape(35).visible());
    EXPECT_TRUE(form().Shape(38).visible());
    // The reset would leave the overlay up, and the comparison with an empty state would fail.
    press(OnBackground);
    resetBoardAsStart(); // the next game start
    EXPECT_EQ(boardState(), BoardState{});
}

TEST_F(Turns, AllPairsFound) {
    for (int p = 1; p <= PairCount; ++p) {
        pressCell(pairByNumber(p).first);
        pressCell(pairByNumber(p).second);
        // Shows that the turn is over; the next line then clears the overlay so that the next
        // pair's first press reaches its cell.
        ASSERT_TRUE(overlay().visible()) << p;
        press(OnBackground);
    }
    EXPECT_EQ(praises(), std::vector<QString>(17, Praise));
    EXPECT_EQ(visibleMarkers(), 34);
    // The covers are back beneath the markers, but the markers take the presses, so no cell opens
    // and no flag is set.
    for (int k = 1; k <= 34; ++k)
        pressCell(k);
    EXPECT_EQ(visibleCovers(), 34);
    EXPECT_EQ(openedFlags(), 0);
    EXPECT_FALSE(overlay().visible());
}

TEST_F(Turns, LastPairLeavesTheOverlayUpForOneMorePress) {
    for (int p = 1; p <= PairCount; ++p) {
        pressCell(pairByNumber(p).first);
        pressCell(pairByNumber(p).second);
        // Left out after the last pair, so that its overlay is still up for the checks below.
        if (p < PairCount)
            press(OnBackground);
    }
    EXPECT_TRUE(overlay().visible());
    // The press lands on the overlay over cell 1, so it removes the overlay and opens nothing.
    pressCell(1);
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(visibleMarkers(), 34);
}

} // namespace
} // namespace duovak::testing
