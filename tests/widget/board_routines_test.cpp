#include "game/board.h"
#include "pictures/raster_picture.h"
#include "support/board_fixture.h"
#include "support/board_state.h"
#include "support/game_cases.h"

#include <QImage>

namespace duovak::testing {
namespace {

using BoardRoutines = BoardFixture;

// What each routine changes is the model's (tests/game); the window shows
// just that, and its pictures and the time label stay as they are.
TEST_F(BoardRoutines, TheWindowShowsEachRoutinesChangeAndKeepsItsPictures) {
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const RoutineCase& c : RoutineCases) {
        SCOPED_TRACE(c.name);
        form().Image(7).setPicture(std::make_unique<RasterPicture>(Picture::Kind::Bitmap, image));
        const Picture* picture = form().Image(7).picture();
        const QString caption = form().label1().caption();
        overlay().hide();
        resetBoardAsStart();
        arrangeMixed(board());
        ASSERT_EQ(boardState(), MixedBoard);
        (board().*c.routine)();
        EXPECT_EQ(boardState(), c.after);
        EXPECT_EQ(form().Image(7).picture(), picture);
        EXPECT_EQ(form().label1().caption(), caption);
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

// The control of each role shows its part of the board, at once, and the
// time label the tick's count.
TEST_F(BoardRoutines, TheWindowShowsWhatTheBoardHolds) {
    for (int k = 1; k <= CellCount; ++k) {
        SCOPED_TRACE(k);
        cover(k).hide();
        EXPECT_FALSE(form().cover(k).visible());
        EXPECT_FALSE(form().Shape(k).visible());
        marker(k).show();
        EXPECT_TRUE(form().marker(k).visible());
        EXPECT_TRUE(form().Shape(k + 34).visible());
        EXPECT_EQ(boardState(), testing::boardState(board()));
    }
    overlay().show();
    EXPECT_TRUE(form().Shape(69).visible());
    board().CoverAll();
    board().HideFoundMarkers();
    overlay().hide();
    EXPECT_EQ(boardState(), BoardState{});
    board().StartClock();
    EXPECT_EQ(form().label1().caption(), QString()) << "only the tick writes the label";
    form().Timer1().tick();
    EXPECT_EQ(form().label1().caption(), QStringLiteral("119"));
}

} // namespace
} // namespace duovak::testing
