#pragma once

#include "controls/platform/timer.h"

namespace duovak::testing {

// Timer1 for tests: the system's timer, counted, or refused at will.
class TestTimer : public Timer {
  public:
    explicit TestTimer(Dispatch dispatch) : Timer(QStringLiteral("Timer1"), dispatch) {}
    // How often the timer asked the system for a timer.
    int starts() const { return starts_; }
    // While refusing, the system has no timer to give.
    void setRefusing(bool refusing) { refusing_ = refusing; }
    // The system's id of the timer last given, whose events are its ticks.
    int systemId() const { return id_; }

  protected:
    int startSystemTimer(int milliseconds) override {
        ++starts_;
        id_ = refusing_ ? 0 : Timer::startSystemTimer(milliseconds);
        return id_;
    }

  private:
    int starts_ = 0;
    bool refusing_ = false;
    int id_ = 0;
};

} // namespace duovak::testing
