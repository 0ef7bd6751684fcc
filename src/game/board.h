#pragma once

#include "core/boxes.h"
#include "game/board_observer.h"
#include "game/clock_timer.h"
#include "game/pairs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace duovak {

class Board;

// One part of the board that is shown or hidden: a cell's cover, a cell's
// found marker, or the turn overlay. Showing a shown part, or hiding a hidden
// one, changes nothing and tells nobody.
class BoardPart {
  public:
    enum class Kind { Cover, Marker, Overlay };

    // A part of no board; the board makes its own.
    BoardPart() = default;

    Kind kind() const { return kind_; }
    // The cell (1..34); 0 for the overlay.
    int cell() const { return cell_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

  private:
    friend class Board;
    Board* board_ = nullptr;
    Kind kind_ = Kind::Cover;
    int cell_ = 0;
    bool visible_ = false;
};

inline constexpr std::int32_t GameSeconds = 120;

// The state of play and its rules. The board holds what the player sees of
// the game (covers, found markers, the turn overlay), the Opened flags, the
// seconds left and whether the clock runs; the rules read it back the way
// they read the window's controls, by visibility. It speaks through the
// boxes, runs its clock on the timer it is given, and tells its observers
// of every change; it makes no window.
class Board {
  public:
    // At program start: all covers shown, no marker, no overlay, flags 0,
    // TimeLeft 0, the clock stopped.
    Board(Boxes& boxes, ClockTimer& timer);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void addObserver(BoardObserver& observer);
    void removeObserver(BoardObserver& observer);

    BoardPart& cover(int cell) { return covers_.at(size_t(cell)); }
    const BoardPart& cover(int cell) const { return covers_.at(size_t(cell)); }
    BoardPart& marker(int cell) { return markers_.at(size_t(cell)); }
    const BoardPart& marker(int cell) const { return markers_.at(size_t(cell)); }
    BoardPart& overlay() { return overlay_; }
    const BoardPart& overlay() const { return overlay_; }

    // Found when its marker shows, else open when its cover is hidden.
    CellState cellState(int cell) const;

    // One flag per cell, 1 while the cell was opened in the current turn.
    // Index 0 is unused so that Opened[k] belongs to cell k. Nothing shows
    // them, so nobody is told when they change.
    std::array<std::uint8_t, CellCount + 1> Opened{};
    // Seconds left in the current game. The tick shows it; StartClock sets
    // it without showing it.
    std::int32_t TimeLeft = 0;

    bool clockRunning() const { return clockRunning_; }
    // What the time label shows: nothing before the first tick.
    std::optional<std::int32_t> secondsShown() const { return secondsShown_; }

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
    // Resets the count to 120 and enables the timer (keeping a running
    // rhythm). When the timer is refused the count stays 120 and the clock
    // does not run.
    void StartClock();
    // One tick of the timer.
    void Timer1Timer();

  private:
    friend class BoardPart;
    void changed(BoardPart& part, bool visible);
    void setClockRunning(bool running);

    Boxes& boxes_;
    ClockTimer& timer_;
    std::vector<BoardObserver*> observers_;
    std::array<BoardPart, CellCount + 1> covers_;
    std::array<BoardPart, CellCount + 1> markers_;
    BoardPart overlay_;
    bool clockRunning_ = false;
    std::optional<std::int32_t> secondsShown_;
};

} // namespace duovak
