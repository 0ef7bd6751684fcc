#pragma once

#include "game/cell_state.h"

#include <QRect>
#include <QString>

namespace duovak {

// What a screen reader is told about the board, read from wherever the game
// keeps it. Cells are numbered from 1 row by row.
class BoardReading {
  public:
    virtual ~BoardReading() = default;
    Q_DISABLE_COPY_MOVE(BoardReading)
    virtual int cellCount() const = 0;
    // In board pixels.
    virtual QRect cellRect(int k) const = 0;
    virtual CellState cellState(int k) const = 0;
    // The file name (without its folder) of the picture in cell k; empty
    // when the cell has none.
    virtual QString pictureName(int k) const = 0;
    // The turn is over: the next press turns the cells back.
    virtual bool turnOver() const = 0;
    // The seconds left as the board shows them (empty before the first game).
    virtual QString clockText() const = 0;
    // Where the clock shows, in board pixels.
    virtual QRect clockRect() const = 0;
    virtual bool clockRunning() const = 0;
    // The seconds left in the game, as the clock counts them (GameSeconds
    // right after a start, before the time label shows it).
    virtual int secondsLeft() const = 0;

  protected:
    BoardReading() = default;
};

} // namespace duovak
