#pragma once

#include "controls/control_list.h"
#include "controls/platform/dispatch.h"

#include <QWidget>
#include <vector>

namespace duovak {

// The one widget of the board: paints the control list and routes every
// press, of any button and also the second press of a double click, to the
// topmost visible control under the pointer.
//
// It also plays by keyboard: the arrow keys, Home and End move a focus ring
// over the key cells, two digits (the row's, then the column's) put it on
// any cell, and Space or Enter presses at the centre of the ringed cell
// through the same routing as the mouse. The ring shows only once a key
// has moved it or asked for it (Space or Enter while it is hidden only shows
// it), so a mouse player sees the board as it always was.
class BoardSurface : public QWidget {
    Q_OBJECT
  public:
    // Presses run through `dispatch`.
    BoardSurface(ControlList& controls, QSize size, Dispatch dispatch, QWidget* parent = nullptr);

    // Routes a press at a board point as a mouse press would.
    void pressAt(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});

    // The cells the keyboard walks, numbered from 1 row by row, `columns` to
    // a row; the last row may be short.
    void setKeyCells(std::vector<QRect> cells, int columns);
    int keyCellCount() const { return int(keyCells_.size()); }
    int keyColumns() const { return columns_; }
    QRect keyCellRect(int cell) const { return keyCells_.at(size_t(cell - 1)); }
    // The cell under the ring (1 until a key moves it) and whether it shows.
    int ringCell() const { return ringCell_; }
    bool ringShown() const { return ringShown_; }
    // Puts the ring on a cell and shows it, as the keys do.
    void moveRing(int cell);
    // A press at the centre of the ringed cell, as Space and Enter give.
    void pressRingCell();

  signals:
    // The ring moved to a cell or came into view.
    void ringMoved(int cell);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void showRing();
    void revealRing();
    bool jumpKey(int digit);

    ControlList& controls_;
    std::vector<QRect> keyCells_;
    int columns_ = 1;
    int ringCell_ = 1;
    bool ringShown_ = false;
    // The row a digit named, waiting for its column's digit (0: none).
    int pendingRow_ = 0;
    Dispatch dispatch_;
};

} // namespace duovak
