#pragma once

#include "access/board_reading.h"
#include "game/board_observer.h"
#include "game/board_view.h"

#include <QPointer>

namespace duovak {

class BoardAccess;
class TForm1;

// The window's side of keyboard play and the screen reader: gives the
// surface its 34 key cells and the keyboard focus, names the window, and
// reads the cells and the clock from the board model, whose changes it
// passes on to the reader.
class FormAccess : public BoardReading, private BoardObserver {
  public:
    explicit FormAccess(TForm1& form);
    ~FormAccess() override;

    int cellCount() const override;
    QRect cellRect(int k) const override;
    CellState cellState(int k) const override;
    QString pictureName(int k) const override;
    bool turnOver() const override;
    QString clockText() const override;
    QRect clockRect() const override;
    bool clockRunning() const override;
    int secondsLeft() const override;

  private:
    void cellStateChanged(int cell, CellState state) override;
    void partChanged(BoardPart part) override;
    void secondsShown(std::int32_t seconds) override;
    void clockRunningChanged(bool running) override;
    void clockStarted() override;

    TForm1& form_;
    const BoardView& view_;
    QPointer<BoardAccess> access_;
};

} // namespace duovak
