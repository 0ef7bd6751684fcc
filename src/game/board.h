#pragma once

#include "core/boxes.h"
#include "game/board_observer.h"
#include "game/board_view.h"
#include "game/clock_timer.h"
#include "game/pairs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace duovak {

inline constexpr std::int32_t GameSeconds = 120;

// The state of play and its rules. The board holds what the player sees of
// the game (its view: covers, found markers, the turn overlay, the seconds
// shown and left and whether the clock runs) and the Opened flags, which
// only its routines see; the rules read it back by visibility. It is the one copy of that state and
// its routines are the one place that change it. It speaks through the
// boxes, runs its clock on the timer it is given, and tells its observers
// what changed; it makes no window.
class Board : public BoardView {
  public:
    // At program start: all covers shown, no marker, no overlay, flags 0,
    // TimeLeft 0, the clock stopped.
    Board(Boxes& boxes, ClockTimer& timer);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void addObserver(BoardObserver& observer);
    void removeObserver(BoardObserver& observer);

    // What the board shows, for those who only read it.
    const BoardView& view() const { return *this; }

    // The board routines.
    // Makes the 34 covers visible.
    void CoverAll();
    // Sets the 34 Opened flags to 0.
    void ClearOpened();
    // Hides the 34 found markers.
    void HideFoundMarkers();

    // Turns.
    // The press handler of cover k (k = 1..34).
    void ShapeMouseDown(int k);
    // The press handler of the turn overlay.
    void Shape69MouseDown();
    // True when an odd number of the 34 covers is visible.
    bool OddCoversShowing() const;
    // The pair-found message.
    void PraisePair();

    // The clock.
    // Resets the count to GameSeconds and enables the timer (keeping a
    // running rhythm). When the timer is refused the count stays GameSeconds
    // and the clock does not run.
    void StartClock();
    // One tick of the timer.
    void Timer1Timer();

  private:
    // Tests set a board up directly, as no single routine would leave it.
    friend class BoardArrangement;

    // One flag per cell, 1 while the cell was opened in the current turn.
    // Index 0 is unused so that Opened[k] belongs to cell k. Nothing shows
    // them, so nobody is told when they change.
    std::array<std::uint8_t, CellCount + 1> Opened{};

    // The one writer of a part: showing a shown part, or hiding a hidden
    // one, changes nothing and tells nobody.
    void setShown(BoardPart& part, bool visible);
    void setClockRunning(bool running);

    Boxes& boxes_;
    ClockTimer& timer_;
    std::vector<BoardObserver*> observers_;
};

} // namespace duovak
