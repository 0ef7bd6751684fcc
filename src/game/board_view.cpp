/*
 * Sets up the board's parts as they stand at program start and derives a cell's state from them.
 */
#include "game/board_view.h"

namespace duovak {

BoardView::BoardView() {
    for (int k = 0; k <= CellCount; ++k) {
        covers_[size_t(k)].kind_ = BoardPart::Kind::Cover;
        covers_[size_t(k)].cell_ = k;
        // Entry 0 stands for no cell, so it stays hidden.
        covers_[size_t(k)].visible_ = k != 0;
        markers_[size_t(k)].kind_ = BoardPart::Kind::Marker;
        markers_[size_t(k)].cell_ = k;
    }
    overlay_.kind_ = BoardPart::Kind::Overlay;
}

CellState BoardView::cellState(int cell) const {
    if (marker(cell).visible())
        return CellState::Found;
    return cover(cell).visible() ? CellState::Closed : CellState::Open;
}

} // namespace duovak
