#pragma once

namespace duovak {

class Board;

// What both game starts do once their pictures are in: the board reset
// (all covers shown, all markers hidden, all flags 0; the overlay keeps its
// visibility) and the clock from GameSeconds. The listed start starts the clock
// first, the chosen start last; the order shows only when the timer is
// refused, which ends the start there: the listed start then leaves the
// board as it was, the chosen start has reset it already. Both do both in
// one handler, so no tick falls in between and the old game's markers can
// never make a win of the new one.
enum class ClockAt { BeforeReset, AfterReset };
void resetBoardAndStartClock(Board& board, ClockAt clock);

} // namespace duovak
