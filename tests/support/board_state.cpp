#include "support/board_state.h"

#include "app/form1.h"
#include "game/board.h"

namespace duovak::testing {

BoardState boardState(const Board& board) {
    BoardState state;
    for (int k = 1; k <= CellCount; ++k) {
        if (!board.cover(k).visible())
            state.hiddenCovers.insert(k);
        if (board.marker(k).visible())
            state.shownMarkers.insert(k);
        if (board.Opened[size_t(k)] != 0)
            state.opened.insert(k);
    }
    state.overlay = board.overlay().visible();
    return state;
}

BoardState boardState(TForm1& form) {
    BoardState state;
    for (int k = 1; k <= CellCount; ++k) {
        if (!form.cover(k).visible())
            state.hiddenCovers.insert(k);
        if (form.marker(k).visible())
            state.shownMarkers.insert(k);
        if (form.board().Opened[size_t(k)] != 0)
            state.opened.insert(k);
    }
    state.overlay = form.overlay().visible();
    return state;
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
