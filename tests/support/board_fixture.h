#pragma once

#include "app/window/form1.h"
#include "support/board_arrangement.h"
#include "support/board_state.h"
#include "support/clock_seams.h"
#include "support/scripted_boxes.h"

#include <gtest/gtest.h>
#include <memory>

namespace duovak::testing {

// The centre of cell k in board coordinates.
QPoint cellCentre(int k);

// The state as the window shows it: covers, markers and the overlay from its
// controls, the flags (which nothing shows) from its board.
inline BoardState boardState(TForm1& form) {
    return collectBoardState(form, form.board());
}

// A board window made with scripted boxes: the greeting is answered (a
// missing background asset only adds an error box before it), then the log
// is cleared, so a test sees only the boxes of its own doing.
class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    // Real mouse presses on the board surface, at board coordinates.
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton);
    // A double click as the window system delivers it: press, release,
    // double-click, release.
    void doubleClick(QPoint point, Qt::MouseButton button = Qt::LeftButton);
    void pressCell(int k, Qt::MouseButton button = Qt::LeftButton) { press(cellCentre(k), button); }

    TForm1& form() { return *form_; }
    Board& board() { return form_->board(); }
    TestTimer& timer() { return *timer_; }
    // The board's parts, set directly; the window shows them through its
    // controls.
    BoardArrangement::Part cover(int k) { return arrange(board()).cover(k); }
    BoardArrangement::Part marker(int k) { return arrange(board()).marker(k); }
    BoardArrangement::Part overlay() { return arrange(board()).overlay(); }
    // Counted on what the window shows.
    int visibleCovers();
    int visibleMarkers();
    int openedFlags();
    BoardState boardState() { return testing::boardState(*form_); }

    // What a game start does to the board, without loading pictures.
    void resetBoardAsStart();

    ScriptedBoxes boxes_;
    TestTimer* timer_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

} // namespace duovak::testing
