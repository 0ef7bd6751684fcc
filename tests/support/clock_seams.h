#pragma once

#include "controls/timer.h"
#include "game/board_form.h"

namespace duovak::testing {

// A timer that counts how often it asks the system for a timer.
class CountingTimer : public Timer {
  public:
    CountingTimer() : Timer(QStringLiteral("Timer1")) {}
    int starts() const { return starts_; }

  protected:
    int startSystemTimer(int milliseconds) override {
        ++starts_;
        return Timer::startSystemTimer(milliseconds);
    }

  private:
    int starts_ = 0;
};

// A timer the system never grants.
class RefusingTimer : public Timer {
  public:
    RefusingTimer() : Timer(QStringLiteral("Timer1")) {}

  protected:
    int startSystemTimer(int) override { return 0; }
};

// The board window's controls with another timer as Timer1; Form1 points
// here while it lives.
class FormWithTimer : public BoardForm {
  public:
    FormWithTimer(BoardForm& form, Timer& timer) : form_(form), timer_(timer), previous_(Form1) {
        Form1 = this;
    }
    ~FormWithTimer() override { Form1 = previous_; }
    FormWithTimer(const FormWithTimer&) = delete;
    FormWithTimer& operator=(const FormWithTimer&) = delete;

    PictureControl& Image(int k) override { return form_.Image(k); }
    ShapeControl& Shape(int k) override { return form_.Shape(k); }
    LabelControl& label1() override { return form_.label1(); }
    Timer& Timer1() override { return timer_; }

  private:
    BoardForm& form_;
    Timer& timer_;
    BoardForm* previous_;
};

} // namespace duovak::testing
