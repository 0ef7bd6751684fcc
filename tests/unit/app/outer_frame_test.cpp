/*
 * Checks how fitOuterFrame places a stored window frame in a screen's available area: kept where
 * it fits, otherwise moved, and made smaller only where the area is too small for it.
 */
#include "app/window/outer_frame.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(OuterFrame, FittedIntoTheAvailableArea) {
    // The frame ends at 204 + 947 = 1151 and 92 + 697 = 789. A width of 1150 therefore moves it
    // left by one, to 203; a height of 600 puts its top at 0 and cuts it to 600.
    const QRect stored(204, 92, 947, 697);
    struct Case {
        const char* what;
        QRect available;
        QRect fitted;
    };
    const Case cases[] = {
        {"fits: as stored", {0, 0, 1280, 1024}, stored},
        {"fits exactly to the right and bottom", {0, 0, 1151, 789}, stored},
        {"one pixel too narrow: moved left", {0, 0, 1150, 1024}, {203, 92, 947, 697}},
        {"a panel on top: moved down", {0, 100, 1280, 924}, {204, 100, 947, 697}},
        {"a panel on the left", {300, 0, 980, 1024}, {300, 92, 947, 697}},
        {"twice the density on 1280 x 1024", {0, 0, 640, 512}, {0, 0, 640, 512}},
        {"too low only", {0, 0, 1920, 600}, {204, 0, 947, 600}},
        {"a second screen to the right", {1280, 0, 800, 600}, {1280, 0, 800, 600}},
        {"no screen known: as stored", {}, stored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitOuterFrame(stored, c.available), c.fitted) << c.what;
}

} // namespace
} // namespace duovak
