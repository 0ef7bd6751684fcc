#pragma once

#include <ostream>
#include <set>

namespace duovak {
class Board;
class TForm1;
} // namespace duovak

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

// The state of the board model.
BoardState boardState(const Board& board);
// The state as the window shows it: covers, markers and the overlay from its
// controls, the flags (which nothing shows) from its board.
BoardState boardState(TForm1& form);

std::ostream& operator<<(std::ostream& out, const BoardState& state);

} // namespace duovak::testing
