#pragma once

#include <ostream>
#include <set>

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

// The state of the board window Form1 now.
BoardState boardState();

std::ostream& operator<<(std::ostream& out, const BoardState& state);

} // namespace duovak::testing
