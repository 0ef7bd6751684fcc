#pragma once

#include "controls/control_list.h"
#include "controls/dispatch.h"

#include <QWidget>

namespace duovak {

// The one widget of the board: paints the control list and routes every
// press, of any button and also the second press of a double click, to the
// topmost visible control under the pointer.
class BoardSurface : public QWidget {
    Q_OBJECT
  public:
    // Presses run through `dispatch`.
    BoardSurface(ControlList& controls, QSize size, Dispatch dispatch, QWidget* parent = nullptr);

    // Routes a press at a board point as a mouse press would.
    void pressAt(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    ControlList& controls_;
    Dispatch dispatch_;
};

} // namespace duovak
