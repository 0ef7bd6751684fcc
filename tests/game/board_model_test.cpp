// The board model alone: its state, its routines and what it tells.
#include "support/board_arrangement.h"
#include "support/game_cases.h"
#include "support/model_fixture.h"

namespace duovak::testing {
namespace {

using BoardModel = ModelFixture;

// A default BoardState stands for the untouched board: no cover hidden, no marker shown, the
// overlay down and no opened flag set.
TEST_F(BoardModel, AtProgramStart) {
    EXPECT_EQ(state(), BoardState{});
    for (int k = 1; k <= CellCount; ++k) {
        EXPECT_EQ(board_.cellState(k), CellState::Closed) << k;
        EXPECT_EQ(board_.cover(k).kind(), BoardPart::Kind::Cover);
        EXPECT_EQ(board_.cover(k).cell(), k);
        EXPECT_EQ(board_.marker(k).kind(), BoardPart::Kind::Marker);
        EXPECT_EQ(board_.marker(k).cell(), k);
    }
    EXPECT_EQ(board_.overlay().kind(), BoardPart::Kind::Overlay);
    EXPECT_EQ(board_.timeLeft(), 0);
    EXPECT_FALSE(board_.clockRunning());
    EXPECT_FALSE(timer_.enabled());
    EXPECT_FALSE(board_.secondsShown().has_value());
}

TEST_F(BoardModel, EachRoutineChangesOnlyItsOwnPart) {
    for (const RoutineCase& c : RoutineCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh board, so no routine sees what an earlier one left, but all share
        // the fixture's boxes and timer; that lets the two checks after the loop speak for every
        // case.
        Board board(boxes_, timer_);
        arrangeMixed(board);
        // A count other than the starting 0, so that a routine that reset the clock would show up
        // below.
        arrange(board).timeLeft() = 50;
        // The expected result holds only from this exact arrangement, so the test stops here if it
        // was not reached.
        ASSERT_EQ(boardState(board), MixedBoard);
        (board.*c.routine)();
        EXPECT_EQ(boardState(board), c.after);
        // Run again: nothing more changes.
        (board.*c.routine)();
        EXPECT_EQ(boardState(board), c.after);
        EXPECT_EQ(board.timeLeft(), 50);
        EXPECT_FALSE(board.secondsShown().has_value());
    }
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(timer_.enabled());
}

TEST_F(BoardModel, HideFoundMarkersAfterAWonGame) {
    for (int k = 1; k <= CellCount; ++k)
        arrange(board_).marker(k).show();
    arrange(board_).opened(25) = 1;
    arrange(board_).opened(28) = 1;
    arrange(board_).cover(5).hide();
    board_.HideFoundMarkers();
    // The four fields are the cells with hidden covers, the cells with markers, the overlay and
    // the flagged cells: only the markers have gone, while cover 5 and flags 25 and 28 stay.
    EXPECT_EQ(state(), (BoardState{{5}, {}, false, {25, 28}}));
}

TEST_F(BoardModel, CellStateGoesByTheMarkerFirst) {
    arrange(board_).cover(3).hide();
    EXPECT_EQ(board_.cellState(3), CellState::Open);
    arrange(board_).marker(3).show();
    EXPECT_EQ(board_.cellState(3), CellState::Found);
    arrange(board_).cover(3).show();
    EXPECT_EQ(board_.cellState(3), CellState::Found) << "the marker lies above the cover";
    arrange(board_).marker(3).hide();
    // The cover came back while the marker hid it, so the cell falls to Closed and not to Open.
    EXPECT_EQ(board_.cellState(3), CellState::Closed);
}

TEST_F(BoardModel, ObserversHearEachRealChangeOnce) {
    RecordingObserver seen;
    board_.addObserver(seen);
    board_.CoverAll(); // all shown already
    board_.HideFoundMarkers();
    arrange(board_).overlay().hide();
    board_.ClearOpened();
    EXPECT_TRUE(seen.events.empty());

    arrange(board_).cover(5).hide();
    // Already hidden, so this second call must add no event to the list below.
    arrange(board_).cover(5).hide();
    arrange(board_).marker(5).show();
    board_.CoverAll();
    arrange(board_).overlay().show();
    board_.HideFoundMarkers();
    // A part's own event comes before the cell state that follows from it; the overlay belongs to
    // no cell and gives one event only.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"cover 5 hidden", "cell 5 open",
                                                     "marker 5 shown", "cell 5 found",
                                                     // Found before and after: no new cell state.
                                                     "cover 5 shown", "overlay shown",
                                                     "marker 5 hidden", "cell 5 closed"}));

    // The flags show nowhere, so nobody hears of them.
    seen.events.clear();
    arrange(board_).opened(5) = 1;
    board_.ClearOpened();
    EXPECT_TRUE(seen.events.empty());

    board_.removeObserver(seen);
    // Cover 6 was still up, so this is a real change that a registered observer would hear.
    arrange(board_).cover(6).hide();
    EXPECT_TRUE(seen.events.empty());
}

TEST_F(BoardModel, SeveralObserversAllHear) {
    RecordingObserver first;
    RecordingObserver second;
    board_.addObserver(first);
    board_.addObserver(second);
    arrange(board_).cover(1).hide();
    EXPECT_EQ(first.events, second.events);
    // Two events, the cover's and the cell's; without this count two empty lists would pass as
    // equal.
    EXPECT_EQ(first.events.size(), 2u);
}

} // namespace
} // namespace duovak::testing
