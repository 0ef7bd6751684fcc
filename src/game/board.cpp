/*
 * Changes which parts of the board show and tells the observers. The cover and marker sweeps go
 * through setShown, so a part that is already right causes no call; the flags are written
 * directly. All three start at 1, since index 0 belongs to no cell.
 */
#include "game/board.h"

#include <algorithm>

namespace duovak {

Board::Board(Boxes& boxes, ClockTimer& timer) : boxes_(boxes), timer_(timer) {}

void Board::addObserver(BoardObserver& observer) {
    observers_.push_back(&observer);
}

void Board::removeObserver(BoardObserver& observer) {
    std::erase(observers_, &observer);
}

void Board::setShown(BoardPart& part, bool visible) {
    if (visible == part.visible_)
        return;
    const bool ofCell = part.kind() != BoardPart::Kind::Overlay;
    // Compared with the state after the write: a cover that changes under a shown marker leaves
    // the cell Found, so cellStateChanged is not sent.
    const CellState before = ofCell ? cellState(part.cell()) : CellState::Closed;
    part.visible_ = visible;
    // A copy: an observer may come or go while it is told.
    const std::vector<BoardObserver*> observers = observers_;
    for (BoardObserver* observer : observers)
        observer->partChanged(part);
    if (!ofCell)
        return;
    const CellState after = cellState(part.cell());
    if (after != before)
        for (BoardObserver* observer : observers)
            observer->cellStateChanged(part.cell(), after);
}

void Board::CoverAll() {
    for (int k = 1; k <= CellCount; ++k)
        setShown(covers_[size_t(k)], true);
}

void Board::ClearOpened() {
    for (int k = 1; k <= CellCount; ++k)
        Opened[size_t(k)] = 0;
}

void Board::HideFoundMarkers() {
    for (int k = 1; k <= CellCount; ++k)
        setShown(markers_[size_t(k)], false);
}

} // namespace duovak
