#pragma once

#include <QPointF>
#include <QRectF>
#include <algorithm>

namespace duovak::metafile {

// The smallest box that holds the points it is given. Ties keep the value
// seen first, as a QPainterPath's own walk does (0 and -0).
struct PointBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void include(QPointF p) {
        if (empty) {
            left = right = p.x();
            top = bottom = p.y();
            empty = false;
            return;
        }
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    void include(const PointBox& b) {
        if (!b.empty) {
            include(QPointF(b.left, b.top));
            include(QPointF(b.right, b.bottom));
        }
    }
    QRectF rect() const { return QRectF(left, top, right - left, bottom - top); }
};

} // namespace duovak::metafile
