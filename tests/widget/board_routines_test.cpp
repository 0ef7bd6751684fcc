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
    Opened[9] = 1;
    Opened[32] = 1;
    t.overlay().show();
}

TEST_F(BoardRoutines, EachChangesOnlyItsOwnPart) {
    struct Case {
        const char* name;
        void (*routine)();
        BoardState after;
    };
    const BoardState before{{2, 9, 17, 34}, {1, 4, 17, 34}, true, {9, 32}};
    const Case cases[] = {
        {"CoverAll", CoverAll, {{}, {1, 4, 17, 34}, true, {9, 32}}},
        {"ClearOpened", ClearOpened, {{2, 9, 17, 34}, {1, 4, 17, 34}, true, {}}},
        {"HideFoundMarkers", HideFoundMarkers, {{2, 9, 17, 34}, {}, true, {9, 32}}},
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
        c.routine();
        EXPECT_EQ(boardState(), c.after);
        EXPECT_EQ(form().Image(7).picture(), picture);
        EXPECT_EQ(form().label1().caption(), caption);
        // Run again: nothing more changes.
        c.routine();
        EXPECT_EQ(boardState(), c.after);
    }
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(BoardRoutines, ClearOpenedTouchesNoControl) {
    std::vector<bool> visible;
    for (const auto& control : form().controls().all())
        visible.push_back(control->visible());
    for (int k = 1; k <= 34; ++k)
        Opened[k] = 1;
    ClearOpened();
    for (int k = 1; k <= 34; ++k)
        EXPECT_EQ(Opened[k], 0);
    size_t i = 0;
    for (const auto& control : form().controls().all())
        EXPECT_EQ(control->visible(), visible[i++]) << control->name().toStdString();
}

TEST_F(BoardRoutines, HideFoundMarkersAfterAWonGame) {
    for (int k = 1; k <= 34; ++k)
        marker(k).show();
    Opened[25] = 1;
    Opened[28] = 1;
    cover(5).hide();
    HideFoundMarkers();
    EXPECT_EQ(boardState(), (BoardState{{5}, {}, false, {25, 28}}));
}

} // namespace
} // namespace duovak::testing
