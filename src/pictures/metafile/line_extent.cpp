#include "pictures/metafile/line_extent.h"

#include <algorithm>
#include <cmath>

namespace duovak::metafile {

namespace {

// The points a QPainterPath takes; it ignores a call with any other.
bool pathTakes(QPointF p) {
    auto coordinate = [](double c) { return std::isfinite(c) && std::abs(c) < 1e128; };
    return coordinate(p.x()) && coordinate(p.y());
}

} // namespace

void LineExtent::include(QPointF p) {
    if (!hasBox_) {
        left_ = right_ = p.x();
        top_ = bottom_ = p.y();
        hasBox_ = true;
        return;
    }
    // Ties keep the value seen first, as the path's own walk does (0 and -0).
    left_ = std::min(left_, p.x());
    right_ = std::max(right_, p.x());
    top_ = std::min(top_, p.y());
    bottom_ = std::max(bottom_, p.y());
}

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
        include(last_);
    include(p);
    ++count_;
    last_ = p;
    lastIsMove_ = false;
}

QRectF LineExtent::boundingRect() const {
    if (count_ == 0)
        return {};
    double left = left_, top = top_, right = right_, bottom = bottom_;
    if (!hasBox_) {
        left = right = last_.x();
        top = bottom = last_.y();
    } else if (lastIsMove_) {
        left = std::min(left, last_.x());
        right = std::max(right, last_.x());
        top = std::min(top, last_.y());
        bottom = std::max(bottom, last_.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace duovak::metafile
