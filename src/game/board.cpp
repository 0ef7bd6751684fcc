#include "game/board.h"

#include <algorithm>

namespace duovak {

void BoardPart::setVisible(bool visible) {
    if (visible == visible_)
        return;
    if (board_)
        board_->changed(*this, visible);
    else
        visible_ = visible;
}

Board::Board(Boxes& boxes, ClockTimer& timer) : boxes_(boxes), timer_(timer) {
    for (int k = 0; k <= CellCount; ++k) {
        covers_[size_t(k)].board_ = this;
        covers_[size_t(k)].kind_ = BoardPart::Kind::Cover;
        covers_[size_t(k)].cell_ = k;
        covers_[size_t(k)].visible_ = k != 0;
        markers_[size_t(k)].board_ = this;
        markers_[size_t(k)].kind_ = BoardPart::Kind::Marker;
        markers_[size_t(k)].cell_ = k;
    }
    overlay_.board_ = this;
    overlay_.kind_ = BoardPart::Kind::Overlay;
}

void Board::addObserver(BoardObserver& observer) {
    observers_.push_back(&observer);
}

void Board::removeObserver(BoardObserver& observer) {
    std::erase(observers_, &observer);
}

CellState Board::cellState(int cell) const {
    if (marker(cell).visible())
        return CellState::Found;
    return cover(cell).visible() ? CellState::Closed : CellState::Open;
}

void Board::changed(BoardPart& part, bool visible) {
    const bool ofCell = part.kind() != BoardPart::Kind::Overlay;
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
        cover(k).show();
}

void Board::ClearOpened() {
    for (int k = 1; k <= CellCount; ++k)
        Opened[size_t(k)] = 0;
}

void Board::HideFoundMarkers() {
    for (int k = 1; k <= CellCount; ++k)
        marker(k).hide();
}

} // namespace duovak
