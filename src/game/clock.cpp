#include "game/board.h"

#include "core/texts.h"

namespace duovak {

void Board::StartClock() {
    TimeLeft = GameSeconds;
    setClockRunning(true);
    const std::vector<BoardObserver*> observers = observers_;
    for (BoardObserver* observer : observers)
        observer->clockStarted();
}

void Board::Timer1Timer() {
    TimeLeft = TimeLeft - 1;
    secondsShown_ = TimeLeft;
    const std::vector<BoardObserver*> observers = observers_;
    for (BoardObserver* observer : observers)
        observer->secondsShown(TimeLeft);
    // Each box opens with the clock already stopped, so no tick runs inside
    // the tick: at most one time-out box and one win box per game.
    if (TimeLeft == 0) {
        setClockRunning(false);
        boxes_.message(texts::TimeUp);
    }
    // Also after a time-out: the last pair's markers may have come up since
    // the previous tick.
    for (int k = 1; k <= CellCount; ++k)
        if (!marker(k).visible())
            return;
    setClockRunning(false);
    boxes_.message(texts::gameWon(GameSeconds - TimeLeft));
}

void Board::setClockRunning(bool running) {
    // The timer first: a refused timer raises, and the clock stays stopped.
    timer_.setTimerEnabled(running);
    if (running == clockRunning_)
        return;
    clockRunning_ = running;
    const std::vector<BoardObserver*> observers = observers_;
    for (BoardObserver* observer : observers)
        observer->clockRunningChanged(running);
}

} // namespace duovak
