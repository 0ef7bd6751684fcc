#pragma once

#include "game/cell_state.h"
#include "game/pairs.h"

#include <array>
#include <cstdint>
#include <optional>

namespace duovak {

// One part of the board that is shown or hidden: a cell's cover, a cell's
// found marker, or the turn overlay. Read only: the board's routines are
// the one place that shows or hides it.
class BoardPart {
  public:
    enum class Kind { Cover, Marker, Overlay };

    Kind kind() const { return kind_; }
    // The cell (1..34); 0 for the overlay.
    int cell() const { return cell_; }
    bool visible() const { return visible_; }

  private:
    friend class BoardView;
    friend class Board;
    Kind kind_ = Kind::Cover;
    int cell_ = 0;
    bool visible_ = false;
};

// What the board shows, read only: the covers, the found markers, the turn
// overlay, the time label's seconds and whether the clock runs, and the
// seconds left that the clock counts. The window paints and hit-tests from
// it, and the screen reader reads it; none of them keeps a copy. Only Board, which derives from it,
// changes it.
class BoardView {
  public:
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    const BoardPart& cover(int cell) const { return covers_.at(size_t(cell)); }
    const BoardPart& marker(int cell) const { return markers_.at(size_t(cell)); }
    const BoardPart& overlay() const { return overlay_; }

    // Found when its marker shows, else open when its cover is hidden.
    CellState cellState(int cell) const;

    bool clockRunning() const { return clockRunning_; }
    // What the time label shows: nothing before the first tick.
    std::optional<std::int32_t> secondsShown() const { return secondsShown_; }
    // The seconds left in the game, as the clock counts them: the full time
    // right after a start, before the label shows it.
    std::int32_t timeLeft() const { return TimeLeft; }

  protected:
    // All covers shown, no marker, no overlay, the clock stopped.
    BoardView();
    ~BoardView() = default;

    std::array<BoardPart, CellCount + 1> covers_;
    std::array<BoardPart, CellCount + 1> markers_;
    BoardPart overlay_;
    bool clockRunning_ = false;
    std::optional<std::int32_t> secondsShown_;
    // Seconds left in the current game. The tick shows it; StartClock sets
    // it without showing it.
    std::int32_t TimeLeft = 0;
};

} // namespace duovak
