#include "pictures/metafile/flattening.h"

#include <cmath>

namespace duovak::metafile {
namespace {

// A cubic's four points, halved as Qt halves it when it flattens a curve.
struct Cubic {
    QPointF p1, p2, p3, p4;
    void split(Cubic& first, Cubic& second) const {
        const QPointF c = (p2 + p3) * .5;
        first.p1 = p1;
        first.p2 = (p1 + p2) * .5;
        second.p3 = (p3 + p4) * .5;
        second.p4 = p4;
        first.p3 = (first.p2 + c) * .5;
        second.p2 = (second.p3 + c) * .5;
        first.p4 = second.p1 = (first.p3 + second.p2) * .5;
    }
};

// Adds a cubic to a polygon as QBezier::addToPolygon does (the same test of
// flatness, depth and order of halves), but that a piece for which `stop`
// holds ends at once in its end point.
template <typename Points, typename Stop>
void addCurve(Points& polygon, const Cubic& curve, double flatness, Stop stop) {
    Cubic stack[10];
    int levels[10];
    stack[0] = curve;
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        Cubic& b = stack[top];
        const double dy = b.p4.y() - b.p1.y(), dx = b.p4.x() - b.p1.x();
        double l = std::abs(dx) + std::abs(dy);
        double d;
        if (l > 1.) {
            d = std::abs(dx * (b.p1.y() - b.p2.y()) - dy * (b.p1.x() - b.p2.x())) +
                std::abs(dx * (b.p1.y() - b.p3.y()) - dy * (b.p1.x() - b.p3.x()));
        } else {
            d = std::abs(b.p1.x() - b.p2.x()) + std::abs(b.p1.y() - b.p2.y()) +
                std::abs(b.p1.x() - b.p3.x()) + std::abs(b.p1.y() - b.p3.y());
            l = 1.;
        }
        if (d < flatness * l || levels[top] == 0 || stop(b)) {
            polygon.push_back(b.p4);
            --top;
        } else {
            // The second half goes lower into the stack, as in Qt.
            const Cubic whole = b;
            whole.split(stack[top + 1], stack[top]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

void addCurveNear(QPolygonF& polygon, const Cubic& curve, const QRectF& box) {
    auto beyond = [&](const Cubic& b) {
        auto all = [&](auto test) { return test(b.p1) && test(b.p2) && test(b.p3) && test(b.p4); };
        return all([&](QPointF q) { return q.x() < box.left(); }) ||
               all([&](QPointF q) { return q.x() > box.right(); }) ||
               all([&](QPointF q) { return q.y() < box.top(); }) ||
               all([&](QPointF q) { return q.y() > box.bottom(); });
    };
    // QPainterPath's own measure of flatness.
    addCurve(polygon, curve, 0.5, beyond);
}

} // namespace

QList<QPolygonF> polygonsNear(const QPainterPath& path, const QRectF& box) {
    QList<QPolygonF> polygons;
    QPolygonF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (current.size() > 1)
                polygons += current;
            current.clear();
            current += QPointF(e);
        } else if (e.isLineTo()) {
            current += QPointF(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element& previous = path.elementAt(i - 1);
            addCurveNear(current,
                         Cubic{QPointF(previous), QPointF(e), QPointF(path.elementAt(i + 1)),
                               QPointF(path.elementAt(i + 2))},
                         box);
            i += 2;
        }
    }
    if (current.size() > 1)
        polygons += current;
    return polygons;
}

void addFlattenedCubic(std::vector<QPointF>& polygon, QPointF p1, QPointF p2, QPointF p3,
                       QPointF p4, double flatness) {
    addCurve(polygon, Cubic{p1, p2, p3, p4}, flatness, [](const Cubic&) { return false; });
}

} // namespace duovak::metafile
