// Long seeded runs of presses at random points with random buttons, checked
// after every press against what must always hold on the board.
#include "game/board.h"
#include "support/board_fixture.h"
#include "support/board_state.h"

#include <QRandomGenerator>
#include <cstdlib>

namespace duovak::testing {
namespace {

class RandomTurns : public BoardFixture {};

// Seed from DUOVAK_TURNS_SEED when set, so a failing run can be repeated.
quint32 seedFromEnvironment(quint32 fallback) {
    if (const char* text = std::getenv("DUOVAK_TURNS_SEED"))
        return quint32(std::strtoul(text, nullptr, 0));
    return fallback;
}

// The board is in one of the four situations of a turn (or, after a game
// start under the overlay, a turn over with no cell open).
void checkInvariants(const BoardState& s, const Board& board) {
    ASSERT_LE(s.opened.size(), 2u);
    // Markers come in pairs.
    for (int k : s.shownMarkers)
        EXPECT_TRUE(s.shownMarkers.count(partnerOf(k))) << "marker of " << k << " alone";
    // The turn that finds a pair covers all again, so a found cell is never open.
    for (int k : s.hiddenCovers)
        EXPECT_FALSE(s.shownMarkers.count(k)) << "found cell " << k << " open";
    if (!s.overlay) {
        // No cell open, or one cell open.
        EXPECT_EQ(s.hiddenCovers, s.opened);
        EXPECT_LE(s.opened.size(), 1u);
    } else if (!s.opened.empty()) {
        ASSERT_EQ(s.opened.size(), 2u);
        const int j = *s.opened.begin();
        const int k = *s.opened.rbegin();
        if (partnerOf(j) == k) {
            // Turn over, pair found.
            EXPECT_TRUE(s.hiddenCovers.empty());
            EXPECT_TRUE(s.shownMarkers.count(j) && s.shownMarkers.count(k));
        } else {
            // Turn over, no pair.
            EXPECT_EQ(s.hiddenCovers, s.opened);
        }
    } else {
        // Overlay left up by a game start: no cell open.
        EXPECT_TRUE(s.hiddenCovers.empty());
    }
    EXPECT_EQ(board.OddCoversShowing(), s.hiddenCovers.size() % 2 == 1);
}

TEST_F(RandomTurns, InvariantsHoldAfterEveryPress) {
    const quint32 seed = seedFromEnvironment(20240611);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " (set DUOVAK_TURNS_SEED to repeat)");
    QRandomGenerator random(seed);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    int praises = 0;
    boxes_.setDefault([&](const ShownBox& box) {
        ++praises;
        EXPECT_EQ(box.text, "goedzo je hebt er een!");
        // While the praise is open: both cells open, no marker of theirs yet.
        const BoardState s = boardState();
        ASSERT_EQ(s.opened.size(), 2u);
        EXPECT_EQ(s.hiddenCovers, s.opened);
        for (int k : s.opened)
            EXPECT_FALSE(s.shownMarkers.count(k));
        EXPECT_FALSE(s.overlay);
    });
    int overlaysSeen = 0;
    for (int game = 0; game < 20; ++game) {
        resetBoardAsStart(); // a game start leaves the overlay as it is
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(::testing::Message() << "game " << game << ", press " << step);
            const BoardState before = boardState();
            // Mostly cells, so that games get somewhere; sometimes anywhere.
            QPoint point;
            if (random.bounded(4) == 0)
                point = QPoint(random.bounded(937), random.bounded(641));
            else
                point = cellRect(1 + random.bounded(34)).topLeft() +
                        QPoint(random.bounded(97), random.bounded(97));
            const Qt::MouseButton button = buttons[random.bounded(3)];
            const int praisesBefore = praises;
            if (random.bounded(8) == 0)
                doubleClick(point, button);
            else
                press(point, button);
            const BoardState after = boardState();
            checkInvariants(after, board());
            if (::testing::Test::HasFailure())
                return;
            // A pair is praised exactly when a pair's markers appear.
            const bool newPair = after.shownMarkers.size() > before.shownMarkers.size();
            EXPECT_EQ(praises > praisesBefore, newPair);
            EXPECT_LE(after.shownMarkers.size(), before.shownMarkers.size() + 4);
            overlaysSeen += after.overlay;
        }
    }
    // The run went through the situations it is meant to check.
    EXPECT_GT(praises, 20);
    EXPECT_GT(overlaysSeen, 100);
}

} // namespace
} // namespace duovak::testing
