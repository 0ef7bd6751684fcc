/*
 * Reads a BoardState from a bare board and prints states on one line, such as "hidden covers { 2 9
 * } markers { } opened { } overlay down".
 */
#include "support/board_state.h"

#include "game/board.h"

namespace duovak::testing {

BoardState boardState(const Board& board) {
    // The board serves both as the parts and as the flags' source.
    return collectBoardState(board, board);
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
