#pragma once

#include "game/board_view.h"
#include "game/cell_state.h"

#include <QtGlobal>
#include <cstdint>

namespace duovak {

// Told of every change of what the board shows, at once and in the order
// the rules make them (a pair's markers only after its praise box closed).
// The window repaints and the screen reader announces what changed; neither
// keeps a copy, they read the board's view again.
class BoardObserver {
  public:
    virtual ~BoardObserver() = default;
    Q_DISABLE_COPY_MOVE(BoardObserver)
    // A cover, found marker or the overlay was shown or hidden.
    virtual void partChanged(BoardPart /*part*/) {}
    // Cell k went from one state to another (after partChanged).
    virtual void cellStateChanged(int /*cell*/, CellState /*state*/) {}
    // The tick wrote the seconds left; only the tick does.
    virtual void secondsShown(std::int32_t /*seconds*/) {}
    // The clock was started or stopped.
    virtual void clockRunningChanged(bool /*running*/) {}
    // StartClock set the seconds left to the full time and the clock runs,
    // also when it ran already (a game started).
    virtual void clockStarted() {}

  protected:
    BoardObserver() = default;
};

} // namespace duovak
