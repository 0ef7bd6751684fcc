// The game clock on the board model alone: ticks are called as the timer
// would deliver them, boxes are scripted and can run ticks while "open".
#include "support/board_arrangement.h"
#include "support/game_cases.h"
#include "support/model_fixture.h"

namespace duovak::testing {
namespace {

class ClockRules : public ModelFixture {
  public:
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // Sets the 34 markers directly, without a press, so no turn runs and no praise box opens.
    // Cells count from 1, so passing 0 matches none of them and leaves every marker visible.
    void showAllMarkersBut(int hiddenCell) {
        for (int k = 1; k <= CellCount; ++k)
            arrange(board_).marker(k).setVisible(k != hiddenCell);
    }
};

TEST_F(ClockRules, NoTickBeforeAnyGameEvenWhilePairsAreFound) {
    for (int p = 1; p <= PairCount; ++p)
        findPair(p);
    EXPECT_EQ(visibleMarkers(), CellCount);
    EXPECT_FALSE(timer_.enabled());
    EXPECT_FALSE(board_.clockRunning());
    EXPECT_EQ(board_.timeLeft(), 0);
    EXPECT_FALSE(board_.secondsShown().has_value());
}

TEST_F(ClockRules, StartSetsTheCountAndRunsWithoutShowingIt) {
    RecordingObserver seen;
    board_.addObserver(seen);
    // Cell 3 is arranged as open so that the state check below can tell a start that leaves the
    // board alone from one that resets it.
    arrange(board_).cover(3).hide();
    arrange(board_).opened(3) = 1;
    seen.events.clear();
    board_.StartClock();
    EXPECT_EQ(board_.timeLeft(), 120);
    EXPECT_TRUE(board_.clockRunning());
    EXPECT_TRUE(timer_.enabled());
    EXPECT_EQ(seen.events, std::vector<std::string>{"clock runs"});
    EXPECT_FALSE(board_.secondsShown().has_value());
    EXPECT_EQ(state(), (BoardState{{3}, {}, false, {3}}));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(ClockRules, CountsDownOneATickAndNeverShows120) {
    RecordingObserver seen;
    board_.addObserver(seen);
    board_.StartClock();
    // The first tick takes 120 to 119 and the 119th takes 2 to 1. The 120th stays outside the loop
    // because it also stops the clock and opens a box.
    for (int expected = 119; expected >= 1; --expected) {
        tick();
        ASSERT_EQ(board_.secondsShown(), expected);
        ASSERT_EQ(seen.events.back(), "seconds " + std::to_string(expected));
    }
    EXPECT_TRUE(boxes_.shown().empty());
    seen.events.clear();
    tick();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"seconds 0", "clock stops"}));
    EXPECT_EQ(board_.timeLeft(), 0);
    EXPECT_FALSE(timer_.enabled());
    EXPECT_EQ(messages(), std::vector<QString>{TimeUp});
}

struct TickCase {
    const char* name;
    int countBefore;
    int hiddenMarkerCell; // 0: all 34 markers visible
    int shown;
    std::vector<QString> boxes;
    bool runningAfter;
};

class ClockTick : public ClockRules, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ClockTick, OneTick) {
    const TickCase& c = GetParam();
    // StartClock sets the count to 120, so it has to come before the line that arranges the count
    // of the case.
    board_.StartClock();
    arrange(board_).timeLeft() = c.countBefore;
    showAllMarkersBut(c.hiddenMarkerCell);
    // The win check reads the markers only: covers and flags play no part.
    for (int k = 1; k <= CellCount; k += 3) {
        arrange(board_).cover(k).hide();
        arrange(board_).opened(k) = 1;
    }
    // Gets one entry for each box that opens during the tick; an entry is true if either the timer
    // or the board's clock was still on at that moment.
    std::vector<bool> clockDuringBox;
    boxes_.setDefault([&](const ShownBox&) {
        clockDuringBox.push_back(timer_.enabled() || board_.clockRunning());
    });
    tick();
    EXPECT_EQ(board_.secondsShown(), c.shown);
    EXPECT_EQ(board_.timeLeft(), c.shown);
    EXPECT_EQ(messages(), c.boxes);
    EXPECT_EQ(board_.clockRunning(), c.runningAfter);
    EXPECT_EQ(timer_.enabled(), c.runningAfter);
    // Each box of the tick opens with the clock already stopped.
    EXPECT_EQ(clockDuringBox, std::vector<bool>(c.boxes.size(), false));
}

// A win text takes the ticks used, not the seconds left: a count of 38 drops to 37, and 120 - 37
// gives winText(83). With a count of 1 and no hidden marker the same tick times out and wins, in
// that order, with 120 ticks used. Hiding cell 1 or cell 34 tests both ends of the marker range.
INSTANTIATE_TEST_SUITE_P(
    SameTick, ClockTick,
    ::testing::Values(TickCase{"RunningStaysRunning", 50, 9, 49, {}, true},
                      TickCase{"FirstMarkerHidden", 50, 1, 49, {}, true},
                      TickCase{"LastMarkerHidden", 50, 34, 49, {}, true},
                      TickCase{"TimesOutWithAPairMissing", 1, 20, 0, {TimeUp}, false},
                      TickCase{"WonWith37Left", 38, 0, 37, {winText(83)}, false},
                      TickCase{"WonOnTheFirstTick", 120, 0, 119, {winText(1)}, false},
                      TickCase{"WonOnTheTickBeforeLast", 2, 0, 1, {winText(119)}, false},
                      TickCase{"TimeOutAndWinInOneTick", 1, 0, 0, {TimeUp, winText(120)}, false}),
    [](const ::testing::TestParamInfo<TickCase>& param) { return std::string(param.param.name); });

TEST_F(ClockRules, TimeRunsOutWhileTheLastPraiseBoxIsOpen) {
    board_.StartClock();
    for (int p = 1; p <= PairCount; ++p)
        if (p != 5)
            findPair(p);
    // The count is now 2, so the two ticks inside the praise box take it to 1 and then to 0. Cells
    // 9 and 32, pressed below, are pair 5, the one left out above.
    ticks(118);
    boxes_.clear();
    int openDuringTimeUp = 0;
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, Praise);
        tick();
        tick();
        // The win check of that tick ran with this pair still unmarked.
        EXPECT_FALSE(board_.marker(9).visible());
    });
    boxes_.thenMessage([&](const ShownBox& box) {
        EXPECT_EQ(box.text, TimeUp);
        openDuringTimeUp = boxes_.open();
    });
    board_.ShapeMouseDown(9);
    board_.ShapeMouseDown(32);
    EXPECT_EQ(openDuringTimeUp, 2) << "the time-out box opens on top of the praise box";
    EXPECT_EQ(messages(), (std::vector<QString>{Praise, TimeUp}));
    // The press goes on after both boxes close and shows the last two markers, but the timer is
    // off by then, so no tick follows to report a win.
    EXPECT_EQ(visibleMarkers(), CellCount);
    EXPECT_FALSE(timer_.enabled());
}

TEST_F(ClockRules, LastPairBetweenTheTickToOneAndTheLast) {
    board_.StartClock();
    for (int p = 1; p < PairCount; ++p)
        findPair(p);
    // Leaves one second, and with pair 17 still missing none of these ticks can win. Once the pair
    // is found, the last tick times out first and then still makes its win check.
    ticks(119);
    ASSERT_EQ(board_.secondsShown(), 1);
    findPair(PairCount);
    boxes_.clear();
    tick();
    EXPECT_EQ(messages(), (std::vector<QString>{TimeUp, winText(120)}));
}

TEST_F(ClockRules, AGameCompletedAfterTheTimeOutIsNeverWon) {
    board_.StartClock();
    findPair(1);
    ticks(120);
    ASSERT_FALSE(timer_.enabled());
    for (int p = 2; p <= PairCount; ++p)
        findPair(p);
    EXPECT_EQ(visibleMarkers(), CellCount);
    EXPECT_FALSE(timer_.enabled()) << "no tick can come to report a win";
    std::vector<QString> expected(17, Praise);
    expected.insert(expected.begin() + 1, TimeUp);
    EXPECT_EQ(messages(), expected);
}

TEST_F(ClockRules, WinReportsTicksSinceTheLastStart) {
    board_.StartClock();
    ticks(30);
    board_.StartClock();
    EXPECT_EQ(board_.secondsShown(), 90) << "the old count shows until the next tick";
    for (int p = 1; p < PairCount; ++p)
        findPair(p);
    // These ticks take the restarted count from 120 to 116 while one pair is missing. The next one
    // reaches 115 and reports 5 ticks, not 35, because the 30 before the restart do not count.
    ticks(4);
    findPair(PairCount);
    boxes_.clear();
    tick(); // the first tick after the last markers appeared
    EXPECT_EQ(messages(), std::vector<QString>{winText(5)});
    EXPECT_EQ(board_.secondsShown(), 115);
    EXPECT_FALSE(board_.clockRunning());
}

TEST_F(ClockRules, RestartingARunningClockKeepsItsTimer) {
    board_.StartClock();
    tick();
    board_.StartClock();
    board_.StartClock();
    EXPECT_EQ(timer_.starts, 1) << "a running timer is not started again";
    EXPECT_EQ(board_.timeLeft(), 120);
    // After a time-out the timer starts anew.
    arrange(board_).timeLeft() = 1;
    tick();
    board_.StartClock();
    EXPECT_EQ(timer_.starts, 2);
}

TEST_F(ClockRules, RefusedTimerRaisesAndLeavesTheCountAt120) {
    timer_.refusing = true;
    // A count other than 120 lets the checks below show that StartClock sets the count before it
    // asks for the timer, so the failure leaves the new count in place.
    arrange(board_).timeLeft() = 33;
    try {
        board_.StartClock();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_EQ(board_.timeLeft(), 120);
    EXPECT_FALSE(board_.clockRunning());
    EXPECT_FALSE(timer_.enabled());
}

} // namespace
} // namespace duovak::testing
