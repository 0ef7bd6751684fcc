// The turn rules on the board model alone: no window, no presses routed;
// the cover and overlay handlers are called as the routing would call them.
#include "game/starts/start_reset.h"
#include "support/board_arrangement.h"
#include "support/game_cases.h"
#include "support/model_fixture.h"

namespace duovak::testing {
namespace {

using TurnRules = ModelFixture;

// A step of a turn: a cover's press handler (cell k), or the overlay's (0).
void run(Board& board, const std::vector<int>& presses) {
    for (int k : presses) {
        if (k == 0)
            board.Shape69MouseDown();
        else
            board.ShapeMouseDown(k);
    }
}

TEST_F(TurnRules, Transitions) {
    struct Case {
        const char* name;
        std::vector<int> presses; // 0: the overlay
        BoardState after;
        int praises;
    };
    const Case cases[] = {
        {"first cover of a turn", {9}, {{9}, {}, false, {9}}, 0},
        {"a miss", {9, 10}, {{9, 10}, {}, true, {9, 10}}, 0},
        {"a miss, higher cell first", {32, 1}, {{1, 32}, {}, true, {1, 32}}, 0},
        {"a pair", {9, 32}, {{}, {9, 32}, true, {9, 32}}, 1},
        {"a pair, higher cell first", {26, 19}, {{}, {19, 26}, true, {19, 26}}, 1},
        {"overlay after a miss", {9, 10, 0}, {}, 0},
        {"overlay after a pair", {9, 32, 0}, {{}, {9, 32}, false, {}}, 1},
        {"next turn after a pair", {9, 32, 0, 1}, {{1}, {9, 32}, false, {1}}, 1},
        {"overlay with no turn", {0}, {}, 0},
        // The overlay press opens nothing; the flags of a turn are cleared.
        {"partner after the overlay", {9, 10, 0, 32}, {{32}, {}, false, {32}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(boxes_, timer_);
        boxes_.clear();
        run(board, c.presses);
        EXPECT_EQ(boardState(board), c.after);
        EXPECT_EQ(messages(), std::vector<QString>(size_t(c.praises), Praise));
    }
}

TEST_F(TurnRules, PraiseComesBeforeTheMarkersAndTheCoverAll) {
    RecordingObserver seen;
    board_.ShapeMouseDown(20);
    board_.addObserver(seen);
    BoardState whileOpen;
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, Praise);
        whileOpen = state();
        seen.events.push_back("praise box");
    });
    board_.ShapeMouseDown(29);
    EXPECT_EQ(whileOpen, (BoardState{{20, 29}, {}, false, {20, 29}}));
    // The pressed cell's marker first, then its partner's.
    EXPECT_EQ(seen.events, (std::vector<std::string>{
                               "cover 29 hidden", "cell 29 open", "praise box", "marker 29 shown",
                               "cell 29 found", "marker 20 shown", "cell 20 found",
                               "cover 20 shown", "cover 29 shown", "overlay shown"}));
}

TEST_F(TurnRules, OddCoversShowingIsTheParityOfTheCovers) {
    struct Case {
        std::set<int> hidden;
        bool odd;
    };
    const Case cases[] = {
        {{}, false}, {{1}, true}, {{1, 2}, false}, {{34}, true}, {{5, 6, 7}, true},
    };
    for (const Case& c : cases) {
        board_.CoverAll();
        for (int k : c.hidden)
            arrange(board_).cover(k).hide();
        EXPECT_EQ(board_.OddCoversShowing(), c.odd) << c.hidden.size();
    }
    for (int k = 1; k <= CellCount; ++k)
        arrange(board_).cover(k).hide();
    EXPECT_FALSE(board_.OddCoversShowing()) << "0 is even";
    // Markers and flags play no part.
    board_.CoverAll();
    arrange(board_).marker(3).show();
    arrange(board_).opened(3) = 1;
    EXPECT_FALSE(board_.OddCoversShowing());
}

// The turn ends by the parity of the visible covers, not by a count of
// presses: with one cover hidden already (the cover of a found cell, say),
// the first press of a turn makes the number even and the overlay comes up.
TEST_F(TurnRules, TheTurnEndsByTheParityOfTheVisibleCovers) {
    arrange(board_).marker(5).show();
    arrange(board_).marker(6).show();
    arrange(board_).cover(5).hide();
    board_.ShapeMouseDown(1);
    EXPECT_TRUE(board_.overlay().visible());
    board_.Shape69MouseDown();
    EXPECT_EQ(state(), (BoardState{{}, {5, 6}, false, {}}));
}

TEST_F(TurnRules, PressingTheOpenCoverAgainStillNeedsASecondCell) {
    board_.ShapeMouseDown(13);
    board_.ShapeMouseDown(13);
    EXPECT_EQ(state(), (BoardState{{13}, {}, false, {13}}));
    board_.ShapeMouseDown(30);
    EXPECT_EQ(state(), (BoardState{{}, {13, 30}, true, {13, 30}}));
    EXPECT_EQ(messages(), std::vector<QString>{Praise});
}

TEST_F(TurnRules, RestartsMidTurn) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        BoardState afterStart;
    };
    const Case cases[] = {
        {"one cell open", {11}, {}},
        {"turn over, a miss", {3, 9}, {{}, {}, true, {}}},
        {"turn over, a pair", {3, 8}, {{}, {}, true, {}}},
        {"pairs found earlier", {3, 8, 0, 9}, {}},
    };
    for (ClockAt clock : {ClockAt::BeforeReset, ClockAt::AfterReset}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", clock " << int(clock));
            Board board(boxes_, timer_);
            run(board, c.presses);
            resetBoardAndStartClock(board, clock);
            EXPECT_EQ(boardState(board), c.afterStart);
            EXPECT_EQ(board.timeLeft(), GameSeconds);
            EXPECT_TRUE(board.clockRunning());
        }
    }
    boxes_.clear();
    // After a start under the overlay, the first press only removes it;
    // the flag of a cell open before the start is gone.
    Board board(boxes_, timer_);
    run(board, {11, 12});
    resetBoardAndStartClock(board, ClockAt::AfterReset);
    run(board, {0, 18});
    EXPECT_EQ(boardState(board), (BoardState{{18}, {}, false, {18}}));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(TurnRules, AllPairsFoundThenNoCellOpensAgain) {
    for (int p = 1; p <= PairCount; ++p)
        findPair(p);
    EXPECT_EQ(visibleMarkers(), CellCount);
    EXPECT_EQ(messages(), std::vector<QString>(17, Praise));
    for (int k = 1; k <= CellCount; ++k)
        EXPECT_EQ(board_.cellState(k), CellState::Found);
}

TEST_F(TurnRules, TicksDuringThePraiseChangeNoPartOfTheBoard) {
    board_.StartClock();
    board_.ShapeMouseDown(9);
    boxes_.thenMessage([&](const ShownBox&) {
        const BoardState before = state();
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_EQ(state(), before);
    });
    board_.ShapeMouseDown(32);
    EXPECT_EQ(board_.timeLeft(), 115);
    EXPECT_EQ(state(), (BoardState{{}, {9, 32}, true, {9, 32}}));
}

} // namespace
} // namespace duovak::testing
