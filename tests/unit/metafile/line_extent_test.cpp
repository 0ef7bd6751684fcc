// The extent of a run of lines that is only measured must be what a
// QPainterPath built by the same calls gives, to the bit: the bounds place
// the drawing.
#include "pictures/metafile/line_extent.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace duovak::metafile {
namespace {

// One step of a script that is replayed on a QPainterPath and on a LineExtent alike: `move` true
// stands for moveTo, false for lineTo.
struct Call {
    bool move;
    QPointF p;
};

// Compares the bytes because == takes 0.0 and -0.0 for equal, which would hide a wrong sign of
// zero, and takes a NaN for unequal to itself.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Feeds both objects the same calls in step but compares them only after the last one, so a state
// in between is checked only by a script that ends there.
void expectAsPath(const std::vector<Call>& calls) {
    QPainterPath path;
    LineExtent extent;
    for (const Call& c : calls) {
        if (c.move) {
            path.moveTo(c.p);
            extent.moveTo(c.p);
        } else {
            path.lineTo(c.p);
            extent.lineTo(c.p);
        }
    }
    // Shows whether moves were replaced and points dropped alike: two moves and a line make 2
    // elements, not 3. A mismatch leaves this function at once, while the caller's loop goes on to
    // its next script.
    ASSERT_EQ(extent.elementCount(), path.elementCount());
    const QPointF position = extent.currentPosition(), expected = path.currentPosition();
    EXPECT_TRUE(sameBits(position.x(), expected.x()) && sameBits(position.y(), expected.y()))
        << position.x() << "," << position.y() << " not " << expected.x() << "," << expected.y();
    // For the case "one run" x goes from -5 to 60 and y from 7 to 50, so the box is (-5,7 65x43).
    const QRectF box = extent.boundingRect(), pathBox = path.boundingRect();
    EXPECT_TRUE(sameBits(box.x(), pathBox.x()) && sameBits(box.y(), pathBox.y()) &&
                sameBits(box.width(), pathBox.width()) && sameBits(box.height(), pathBox.height()))
        << "(" << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
        << ") not (" << pathBox.x() << "," << pathBox.y() << " " << pathBox.width() << "x"
        << pathBox.height() << ")";
}

Call move(double x, double y) {
    return {true, QPointF(x, y)};
}
Call line(double x, double y) {
    return {false, QPointF(x, y)};
}

// The table holds no expected values, since QPainterPath's own answer is the reference. A point
// with one bad coordinate is refused whole: of "refused points" only (1,1) and (4,4) remain, 2
// elements in a box 3x3.
TEST(LineExtent, TellsWhatThePathOfTheSameCallsTells) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<Call> calls;
    } cases[] = {
        {"nothing", {}},
        {"a move alone", {move(3, 4)}},
        {"one run", {move(10, 20), line(60, 20), line(60, 50), line(-5, 7)}},
        {"runs apart", {move(0, 0), line(5, 5), move(100, -100), line(90, -80)}},
        {"a move replaced by the next", {move(1000, 1000), move(1, 2), line(3, 4)}},
        {"a trailing move counts", {move(0, 0), line(1, 1), move(50, -50)}},
        {"trailing moves replaced", {move(0, 0), line(1, 1), move(50, -50), move(2, 2)}},
        {"a line on nothing starts at the origin", {line(10, 10)}},
        {"refused points", {move(1, 1), line(inf, 2), line(3, nan), line(1e128, 0), line(4, 4)}},
        {"the largest taken and the smallest refused", {move(0, 0), line(9.9e127, -1e128)}},
        {"a refused move leaves the origin", {move(-inf, 0), line(5, 6)}},
        {"a refused line leaves the move last", {move(7, 7), line(nan, nan), move(8, 9)}},
        {"zero and negative zero: the first wins",
         {move(0.0, -0.0), line(-0.0, 0.0), line(-0.0, 0.0), move(0.0, 0.0), line(-0.0, -0.0)}},
        {"negative zero first", {move(-0.0, -0.0), line(0.0, 0.0), line(1, 0)}},
        {"a line to where it stands adds nothing",
         {move(60, 20), line(60, 20), line(60 + 1e-13, 20 - 1e-13), line(61, 20), line(61, 20)}},
        {"a line to the origin on nothing", {line(0, 0), line(-1e-14, 0), line(2, 2)}},
        {"fractions", {move(0.1, 0.2), line(0.30000000000000004, -0.7), line(1e-300, 5e-324)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectAsPath(c.calls);
    }
}

TEST(LineExtent, LongMixedRunsMatchThePath) {
    // Moves, lines, repeated points, zeros of both signs and refused points
    // in a fixed random order.
    QRandomGenerator random(26);
    // Two of the nine values, 1e128 and NaN, are refused by the path. With one coordinate in four
    // taken from here, about one freshly drawn point in nine is refused.
    const double values[] = {0.0, -0.0, 1.5, -3.25, 1e7, -1e7, 1e127, 1e128, std::nan("")};
    // The generator runs on from round to round, so a failing round comes again only after the
    // rounds before it.
    for (int round = 0; round < 50; ++round) {
        std::vector<Call> calls;
        // The upper bound is exclusive: 1 to 199 calls, never none.
        const int length = random.bounded(1, 200);
        for (int i = 0; i < length; ++i) {
            auto coordinate = [&] {
                return random.bounded(4) == 0 ? values[random.bounded(int(std::size(values)))]
                                              : random.bounded(2000.0) - 1000;
            };
            // May be replaced below by the point of the last call, which can itself be a refused
            // one, so refusals are repeated too.
            QPointF p(coordinate(), coordinate());
            // Often where the path stands, or within a rounding error of it.
            if (!calls.empty() && random.bounded(4) == 0)
                p = calls.back().p + (random.bounded(2) ? QPointF(1e-13, 0) : QPointF());
            // One call in five is a move, so scripts also start with a line on an empty path and
            // hold moves in a row.
            calls.push_back({random.bounded(5) == 0, p});
        }
        SCOPED_TRACE(round);
        expectAsPath(calls);
    }
}

} // namespace
} // namespace duovak::metafile
