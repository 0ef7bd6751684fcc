#include "game/board.h"

#include "core/texts.h"

namespace duovak {

void Board::ShapeMouseDown(int k) {
    const int p = partnerOf(k);
    setShown(covers_[size_t(k)], false);
    Opened[size_t(k)] = 1;
    if (Opened[size_t(p)] == 1) {
        // The box first: while it is open both cells show their pictures and
        // no marker yet, and the clock's win check finds this pair missing.
        PraisePair();
        setShown(markers_[size_t(k)], true);
        setShown(markers_[size_t(p)], true);
        CoverAll();
    }
    if (!OddCoversShowing())
        setShown(overlay_, true);
}

void Board::Shape69MouseDown() {
    CoverAll();
    ClearOpened();
    setShown(overlay_, false);
}

bool Board::OddCoversShowing() const {
    // The parity of the covers' own flags, found cells' covers included;
    // no count is kept anywhere.
    bool odd = false;
    for (int k = 1; k <= CellCount; ++k)
        odd ^= cover(k).visible();
    return odd;
}

void Board::PraisePair() {
    boxes_.message(texts::PairFound);
}

} // namespace duovak
