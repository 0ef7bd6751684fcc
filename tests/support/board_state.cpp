#include "support/board_state.h"

#include "game/board.h"
#include "game/board_form.h"

namespace duovak::testing {

BoardState boardState() {
    BoardState state;
    for (int k = 1; k <= CellCount; ++k) {
        if (!Form1->Shape(k).visible())
            state.hiddenCovers.insert(k);
        if (Form1->Shape(markerOf(k)).visible())
            state.shownMarkers.insert(k);
        if (Opened[k] != 0)
            state.opened.insert(k);
    }
    state.overlay = Form1->Shape(69).visible();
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
