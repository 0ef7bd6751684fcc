#pragma once

#include "game/board.h"

namespace duovak {

// Shows and hides a board's covers, markers and overlay directly, for tests
// that start from a state no single routine leaves; the board tells its
// observers as it does for its own routines. Sets its Opened flags and
// seconds left, which tell nobody.
class BoardArrangement {
  public:
    class Part {
      public:
        bool visible() const { return part_.visible(); }
        void setVisible(bool visible) { BoardArrangement::set(board_, part_, visible); }
        void show() { setVisible(true); }
        void hide() { setVisible(false); }

      private:
        friend class BoardArrangement;
        Part(Board& board, BoardPart& part) : board_(board), part_(part) {}
        Board& board_;
        BoardPart& part_;
    };

    explicit BoardArrangement(Board& board) : board_(board) {}
    Part cover(int k) { return {board_, board_.covers_.at(size_t(k))}; }
    Part marker(int k) { return {board_, board_.markers_.at(size_t(k))}; }
    Part overlay() { return {board_, board_.overlay_}; }
    // The flags and the count that nothing shows.
    std::uint8_t& opened(int k) { return board_.Opened.at(size_t(k)); }
    std::int32_t& timeLeft() { return board_.TimeLeft; }
    static std::uint8_t openedOf(const Board& board, int k) { return board.Opened.at(size_t(k)); }

  private:
    static void set(Board& board, BoardPart& part, bool visible) { board.setShown(part, visible); }
    Board& board_;
};

// arrange(board).cover(9).hide()
inline BoardArrangement arrange(Board& board) {
    return BoardArrangement(board);
}

} // namespace duovak
