#include "game/board.h"
#include "pictures/raster_picture.h"
#include "support/board_fixture.h"
#include "support/board_state.h"

#include <QImage>

namespace duovak::testing {
namespace {

using BoardRoutines = BoardFixture;

// A board with something of everything: cells open, markers shown, flags
// set, the overlay up, a picture loaded.
void arrangeMixed(BoardFixture& t) {
    for (int k : {2, 9, 17, 34})
        t.cover(k).hide();
    for (int k : {1, 4, 17, 34})
        t.marker(k).show();
    t.board().Opened[9] = 1;
    t.board().Opened[32] = 1;
    t.overlay().show();
}

TEST_F(BoardRoutines, EachChangesOnlyItsOwnPart) {
    struct Case {
        const char* name;
        void (Board::*routine)();
        BoardState after;
    };
    const BoardState before{{2, 9, 17, 34}, {1, 4, 17, 34}, true, {9, 32}};
    const Case cases[] = {
        {"CoverAll", &Board::CoverAll, {{}, {1, 4, 17, 34}, true, {9, 32}}},
        {"ClearOpened", &Board::ClearOpened, {{2, 9, 17, 34}, {1, 4, 17, 34}, true, {}}},
        {"HideFoundMarkers", &Board::HideFoundMarkers, {{2, 9, 17, 34}, {}, true, {9, 32}}},
    };
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form().Image(7).setPicture(std::make_unique<RasterPicture>(Picture::Kind::Bitmap, image));
        const Picture* picture = form().Image(7).picture();
        const QString caption = form().label1().caption();
        overlay().hide();
        resetBoardAsStart();
        arrangeMixed(*this);
        ASSERT_EQ(boardState(), before);
        (board().*c.routine)();
        EXPECT_EQ(boardState(), c.after);
        EXPECT_EQ(form().Image(7).picture(), picture);
        EXPECT_EQ(form().label1().caption(), caption);
        // Run again: nothing more changes.
        (board().*c.routine)();
        EXPECT_EQ(boardState(), c.after);
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BoardRoutines, ClearOpenedTouchesNoControl) {
    std::vector<bool> visible;
    for (const auto& control : form().controls().all())
        visible.push_back(control->visible());
    for (int k = 1; k <= 34; ++k)
        board().Opened[k] = 1;
    board().ClearOpened();
    for (int k = 1; k <= 34; ++k)
        EXPECT_EQ(board().Opened[k], 0);
    size_t i = 0;
    for (const auto& control : form().controls().all())
        EXPECT_EQ(control->visible(), visible[i++]) << control->name().toStdString();
}

TEST_F(BoardRoutines, HideFoundMarkersAfterAWonGame) {
    for (int k = 1; k <= 34; ++k)
        marker(k).show();
    board().Opened[25] = 1;
    board().Opened[28] = 1;
    cover(5).hide();
    board().HideFoundMarkers();
    EXPECT_EQ(boardState(), (BoardState{{5}, {}, false, {25, 28}}));
}

} // namespace
} // namespace duovak::testing
