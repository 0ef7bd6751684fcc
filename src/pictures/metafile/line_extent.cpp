#include "pictures/metafile/line_extent.h"

#include <cmath>

namespace duovak::metafile {

namespace {

// The points a QPainterPath takes; it ignores a call with any other.
bool pathTakes(QPointF p) {
    auto coordinate = [](double c) { return std::isfinite(c) && std::abs(c) < 1e128; };
    return coordinate(p.x()) && coordinate(p.y());
}

} // namespace

void LineExtent::moveTo(QPointF p) {
    if (!pathTakes(p))
        return;
    if (!lastIsMove_)
        ++count_;
    last_ = p;
    lastIsMove_ = true;
}

void LineExtent::lineTo(QPointF p) {
    if (!pathTakes(p))
        return;
    if (count_ == 0) {
        // An empty path starts at the origin.
        count_ = 1;
        last_ = QPointF(0, 0);
        lastIsMove_ = true;
    }
    // A line to where the path stands (as QPointF compares, within a
    // rounding error) adds nothing.
    if (p == last_)
        return;
    if (lastIsMove_)
        box_.include(last_);
    box_.include(p);
    ++count_;
    last_ = p;
    lastIsMove_ = false;
}

QRectF LineExtent::boundingRect() const {
    if (count_ == 0)
        return {};
    PointBox box = box_;
    if (box.empty || lastIsMove_)
        box.include(last_);
    return box.rect();
}

} // namespace duovak::metafile
