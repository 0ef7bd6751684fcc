#pragma once

#include "core/error.h"
#include "game/board.h"
#include "support/board_state.h"
#include "support/scripted_boxes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace duovak::testing {

// The clock's timer without a system behind it: enabling an enabled timer
// keeps it (and its rhythm), and it can refuse as a system out of timers.
class FakeClockTimer : public ClockTimer {
  public:
    void setTimerEnabled(bool enabled) override {
        if (enabled == enabled_)
            return;
        if (enabled && refusing)
            throw Error("Not enough timers available");
        starts += enabled;
        enabled_ = enabled;
    }
    bool enabled() const { return enabled_; }

    bool refusing = false;
    int starts = 0; // times a stopped timer was started

  private:
    bool enabled_ = false;
};

// Writes down what the board tells, one line per change, for checking the
// order of changes against the boxes.
class RecordingObserver : public BoardObserver {
  public:
    void partChanged(BoardPart part) override {
        static const char* const kinds[] = {"cover", "marker", "overlay"};
        std::string line = kinds[int(part.kind())];
        if (part.cell() != 0)
            line += ' ' + std::to_string(part.cell());
        events.push_back(line + (part.visible() ? " shown" : " hidden"));
    }
    void cellStateChanged(int cell, CellState state) override {
        static const char* const states[] = {"closed", "open", "found"};
        events.push_back("cell " + std::to_string(cell) + ' ' + states[int(state)]);
    }
    void secondsShown(std::int32_t seconds) override {
        events.push_back("seconds " + std::to_string(seconds));
    }
    void clockRunningChanged(bool running) override {
        events.push_back(running ? "clock runs" : "clock stops");
    }

    std::vector<std::string> events;
};

// A board with scripted boxes and a fake timer, and no window.
class ModelFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_EQ(boxes_.pending(), 0u) << "scripted boxes that never opened";
    }

  public:
    BoardState state() const { return boardState(board_); }
    // A tick as the timer delivers it: only while it runs.
    void tick() {
        ASSERT_TRUE(timer_.enabled()) << "no tick comes while the timer is off";
        board_.Timer1Timer();
    }
    std::vector<QString> messages() const { return boxes_.texts(ShownBox::Kind::Message); }
    int visibleMarkers() const {
        int n = 0;
        for (int k = 1; k <= CellCount; ++k)
            n += board_.marker(k).visible();
        return n;
    }
    // Finds pair p as a player would: both covers, then the overlay.
    void findPair(int p) {
        board_.ShapeMouseDown(pairByNumber(p).first);
        board_.ShapeMouseDown(pairByNumber(p).second);
        board_.Shape69MouseDown();
    }

    ScriptedBoxes boxes_;
    FakeClockTimer timer_;
    Board board_{boxes_, timer_};
};

} // namespace duovak::testing
