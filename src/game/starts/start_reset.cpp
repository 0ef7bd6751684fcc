/*
 * Covers the cells, hides the markers and clears the flags; with BeforeReset, a raise in
 * StartClock leaves these undone.
 */
#include "game/starts/start_reset.h"

#include "game/board.h"

namespace duovak {

void resetBoardAndStartClock(Board& board, ClockAt clock) {
    if (clock == ClockAt::BeforeReset)
        board.StartClock();
    board.CoverAll();
    board.HideFoundMarkers();
    board.ClearOpened();
    if (clock == ClockAt::AfterReset)
        board.StartClock();
}

} // namespace duovak
