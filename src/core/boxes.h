#pragma once

#include <QString>

namespace duovak {

// The three modal boxes through which the program speaks. Each call returns
// when the box is closed; the event loop (and so the clock) runs meanwhile.
class Boxes {
  public:
    enum class Answer { Yes, No, None };

    virtual ~Boxes() = default;
    Q_DISABLE_COPY_MOVE(Boxes)
    // Plain message box: caption the program title, one OK button.
    virtual void message(const QString& text) = 0;
    // Confirmation box: caption "Confirm", question icon, "&Yes" and "&No".
    virtual Answer confirm(const QString& text) = 0;
    // Error box: caption the program title, error icon, OK. The text already
    // carries its full stop.
    virtual void error(const QString& text) = 0;

  protected:
    Boxes() = default;
};

} // namespace duovak
