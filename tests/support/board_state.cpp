#include "support/board_state.h"

#include "app/window/form1.h"
#include "game/board.h"

namespace duovak::testing {

namespace {

// Covers, markers and the overlay as `parts` shows them (anything with
// cover(k), marker(k) and overlay() that tell visible()); the flags from
// the board.
template <class Parts> BoardState collect(Parts& parts, const Board& board) {
    BoardState state;
    for (int k = 1; k <= CellCount; ++k) {
        if (!parts.cover(k).visible())
            state.hiddenCovers.insert(k);
        if (parts.marker(k).visible())
            state.shownMarkers.insert(k);
        if (board.Opened[size_t(k)] != 0)
            state.opened.insert(k);
    }
    state.overlay = parts.overlay().visible();
    return state;
}

} // namespace

BoardState boardState(const Board& board) {
    return collect(board, board);
}

BoardState boardState(TForm1& form) {
    return collect(form, form.board());
}

std::ostream& operator<<(std::ostream& out, const BoardState& state) {
    auto list = [&](const char* name, const std::set<int>& cells) {
        out << name << " {";
        for (int k : cells)
            out << ' ' << k;
        out << " } ";
    };
    list("hidden covers", state.hiddenCovers);
    list("markers", state.shownMarkers);
    list("opened", state.opened);
    return out << "overlay " << (state.overlay ? "up" : "down");
}

} // namespace duovak::testing
