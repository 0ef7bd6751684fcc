#include "pictures/fitting.h"

#include <gtest/gtest.h>

namespace duovak {
namespace {

TEST(PictureFitting, CellOfNinetySevenSquare) {
    struct Case {
        QSize picture, drawn;
    };
    const Case cases[] = {
        {{97, 97}, {97, 97}},
        {{10, 10}, {10, 10}},
        {{1, 97}, {1, 97}},
        {{97, 1}, {97, 1}},
        {{98, 50}, {97, 49}},
        {{200, 100}, {97, 48}},
        {{50, 200}, {24, 97}},
        {{640, 480}, {97, 72}},
        {{480, 640}, {72, 97}},
        {{300, 300}, {97, 97}},
        {{98, 98}, {97, 97}},
        // 97 x (100 / 194) lies a hair below 50 once the ratio is a double.
        {{100, 194}, {49, 97}},
        {{194, 100}, {97, 50}},
        {{98, 1}, {97, 0}},
        {{10000, 1}, {97, 0}},
        {{1, 10000}, {0, 97}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPicture(c.picture, {97, 97}), c.drawn)
            << c.picture.width() << " x " << c.picture.height();
}

TEST(PictureFitting, NonSquareControlTakesTheSecondTest) {
    // h < w but the height at full width would exceed the control.
    EXPECT_EQ(fitPicture({200, 150}, {100, 50}), QSize(66, 50));
    // h >= w but the width at full height would exceed the control.
    EXPECT_EQ(fitPicture({150, 200}, {50, 100}), QSize(50, 66));
}

} // namespace
} // namespace duovak
