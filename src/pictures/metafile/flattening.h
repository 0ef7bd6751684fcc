#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <vector>

namespace duovak::metafile {

// The subpaths of a path as polygons, as QPainterPath::toSubpathPolygons
// gives them, their curves flattened as Qt flattens them (halving each up
// to nine times until it is flat by Qt's measure), except that a piece of a
// curve whose points all lie beyond one side of `box` ends at once in its
// end point: the piece and the straight line from its start enclose only
// what lies beyond that side, so nothing in the box changes, and a curve far
// larger than the box (a wide pen's round join) costs a few points instead
// of hundreds where it cannot be seen.
QList<QPolygonF> polygonsNear(const QPainterPath& path, const QRectF& box);

// Adds the points of a cubic from `p1`, after `p1` itself, to `polygon`, as Qt
// flattens a curve at the given flatness (QPainterPath's is 0.5; the raster
// painter's own, without a transform, 0.25).
void addFlattenedCubic(std::vector<QPointF>& polygon, QPointF p1, QPointF p2, QPointF p3,
                       QPointF p4, double flatness);

} // namespace duovak::metafile
