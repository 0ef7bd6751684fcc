// What the window adds to the game clock (the rules are the model's, tested
// in tests/game): Timer1 and its system timer, the time label. Ticks are run
// by hand (as the event loop would, through the dispatch), boxes are
// scripted.
#include "controls/platform/dispatch.h"
#include "game/board.h"
#include "support/board_fixture.h"
#include "support/clock_seams.h"
#include "support/game_cases.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace duovak::testing {
namespace {

class ClockTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Each test has a window, and so a game, of its own.
        ASSERT_EQ(board().timeLeft(), 0);
    }

    void tick() { form().Timer1().tick(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    QString label() { return form().label1().caption(); }
    bool running() { return form().Timer1().enabled(); }
    std::vector<QString> messages() { return boxes_.texts(ShownBox::Kind::Message); }
};

TEST_F(ClockTest, CountsDownOneATickAndNeverShows120) {
    board().StartClock();
    tick();
    EXPECT_EQ(label(), QStringLiteral("119"));
    EXPECT_EQ(board().timeLeft(), 119);
    for (int expected = 118; expected >= 1; --expected) {
        tick();
        ASSERT_EQ(label(), QString::number(expected));
        ASSERT_TRUE(running());
    }
    EXPECT_TRUE(boxes_.shown().empty());
    tick();
    EXPECT_EQ(label(), QStringLiteral("0"));
    EXPECT_EQ(board().timeLeft(), 0);
    EXPECT_FALSE(running());
    EXPECT_EQ(messages(), std::vector<QString>{TimeUp});
}

TEST_F(ClockTest, RestartAfterTimeOutShowsZeroUntilTheFirstTick) {
    board().StartClock();
    ticks(120);
    ASSERT_FALSE(running());
    board().StartClock();
    EXPECT_TRUE(running());
    EXPECT_EQ(label(), QStringLiteral("0"));
    tick();
    EXPECT_EQ(label(), QStringLiteral("119"));
    EXPECT_EQ(messages(), std::vector<QString>{TimeUp});
}

TEST_F(ClockTest, RestartingARunningClockKeepsItsSystemTimer) {
    board().StartClock();
    tick();
    board().StartClock();
    board().StartClock();
    EXPECT_EQ(timer().starts(), 1) << "a running timer is not started again";
    EXPECT_EQ(board().timeLeft(), 120);
    tick();
    EXPECT_EQ(label(), QStringLiteral("119"));
}

TEST_F(ClockTest, RefusedTimerRaisesAndLeavesTheCountAt120) {
    timer().setRefusing(true);
    arrange(board()).timeLeft() = 33;
    form().dispatch()([this] { board().StartClock(); });
    EXPECT_EQ(boxes_.texts(ShownBox::Kind::Error),
              std::vector<QString>{QStringLiteral("Not enough timers available.")});
    EXPECT_EQ(board().timeLeft(), 120);
    EXPECT_FALSE(timer().enabled());
    EXPECT_FALSE(board().clockRunning());
}

// The real system timer in a real event loop. Only generous bounds are
// checked: a kept rhythm brings the next tick about 0.5 s after the restart,
// a restarted one 1 s after it.
TEST_F(ClockTest, RealTimerKeepsItsRhythmAcrossARestart) {
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    int ticksSeen = 0;
    form().Timer1().setOnTimer([&] {
        ++ticksSeen;
        board().Timer1Timer();
    });
    // Waits for the next tick; returns when it came, -1 after 5 s.
    auto nextTick = [&]() -> qint64 {
        const int before = ticksSeen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (ticksSeen != before)
                loop.quit();
        });
        poll.start(2);
        guard.start(5000);
        loop.exec();
        return ticksSeen != before ? clock.elapsed() : -1;
    };
    auto pause = [&](int ms) {
        guard.start(ms);
        loop.exec();
    };

    bool measured = false;
    for (int attempt = 0; attempt < 3 && !measured; ++attempt) {
        form().Timer1().setEnabled(false);
        clock.start();
        board().StartClock();
        const qint64 first = nextTick();
        ASSERT_GE(first, 0) << "no tick within 5 s";
        EXPECT_GE(first, 900) << "a stopped clock's first tick comes 1000 ms after the start";
        ASSERT_EQ(label(), QStringLiteral("119"));
        const int ticksBefore = ticksSeen;
        pause(500);
        if (ticksSeen != ticksBefore)
            continue; // the machine stalled past the next tick; measure again
        const qint64 restart = clock.elapsed();
        board().StartClock();
        const qint64 next = nextTick();
        ASSERT_GE(next, 0) << "no tick within 5 s of the restart";
        EXPECT_EQ(label(), QStringLiteral("119"));
        EXPECT_LT(next - restart, 900) << "the restart began a new rhythm";
        measured = true;
    }
    EXPECT_TRUE(measured) << "the machine was too slow to measure the rhythm";
}

} // namespace
} // namespace duovak::testing
