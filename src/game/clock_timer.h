#pragma once

#include <QtGlobal>

namespace duovak {

// The periodic timer that drives the game clock, as the board sees it. The
// window hands in its Timer1; its ticks call Board::Timer1Timer.
class ClockTimer {
  public:
    virtual ~ClockTimer() = default;
    Q_DISABLE_COPY_MOVE(ClockTimer)
    // Enabling an enabled timer keeps its rhythm; disabling a disabled one
    // changes nothing. Raises "Not enough timers available" when the system
    // has no timer to give.
    virtual void setTimerEnabled(bool enabled) = 0;

  protected:
    ClockTimer() = default;
};

} // namespace duovak
