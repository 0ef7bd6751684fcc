#pragma once

#include "game/board.h"
#include "support/board_arrangement.h"
#include "support/board_state.h"

#include <QString>

namespace duovak::testing {

// The game's own messages.
inline const QString Praise = QStringLiteral("goedzo je hebt er een!");
inline const QString TimeUp = QStringLiteral("Helaas, de tijd is om");
inline QString winText(int seconds) {
    return QStringLiteral("Gefeliciteerd, je hebt gewonnen!Je hebt er %1 seconden over gedaan.")
        .arg(seconds);
}

// A board with something of everything: cells open, markers shown, flags
// set, the overlay up; what each board routine leaves of it.
inline void arrangeMixed(Board& board) {
    for (int k : {2, 9, 17, 34})
        arrange(board).cover(k).hide();
    for (int k : {1, 4, 17, 34})
        arrange(board).marker(k).show();
    arrange(board).opened(9) = 1;
    arrange(board).opened(32) = 1;
    arrange(board).overlay().show();
}
inline const BoardState MixedBoard{{2, 9, 17, 34}, {1, 4, 17, 34}, true, {9, 32}};

struct RoutineCase {
    const char* name;
    void (Board::*routine)();
    BoardState after; // from MixedBoard
};
inline const RoutineCase RoutineCases[] = {
    {"CoverAll", &Board::CoverAll, {{}, {1, 4, 17, 34}, true, {9, 32}}},
    {"ClearOpened", &Board::ClearOpened, {{2, 9, 17, 34}, {1, 4, 17, 34}, true, {}}},
    {"HideFoundMarkers", &Board::HideFoundMarkers, {{2, 9, 17, 34}, {}, true, {9, 32}}},
};

} // namespace duovak::testing
