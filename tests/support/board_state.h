#pragma once

#include <ostream>
#include <set>

#include "game/board.h"
#include "support/board_arrangement.h"

namespace duovak::testing {

// What the turn logic reads back from the board: hidden covers, shown found
// markers, the overlay and the Opened flags at 1 (cell numbers).
struct BoardState {
    std::set<int> hiddenCovers;
    std::set<int> shownMarkers; // by cell
    bool overlay = false;
    std::set<int> opened;

    bool operator==(const BoardState&) const = default;
};

// Covers, markers and the overlay as `parts` shows them (anything with
// cover(k), marker(k) and overlay() that tell visible()); the flags from
// the board.
template <class Parts> BoardState collectBoardState(Parts& parts, const Board& board) {
    BoardState state;
    for (int k = 1; k <= CellCount; ++k) {
        if (!parts.cover(k).visible())
            state.hiddenCovers.insert(k);
        if (parts.marker(k).visible())
            state.shownMarkers.insert(k);
        if (BoardArrangement::openedOf(board, k) != 0)
            state.opened.insert(k);
    }
    state.overlay = parts.overlay().visible();
    return state;
}

// The state of the board model.
BoardState boardState(const Board& board);

std::ostream& operator<<(std::ostream& out, const BoardState& state);

} // namespace duovak::testing
