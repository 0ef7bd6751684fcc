#pragma once

#include "pictures/metafile/point_box.h"

#include <QPointF>
#include <QRectF>

namespace duovak::metafile {

// What a QPainterPath built by the same moveTo and lineTo calls would tell
// of itself, without holding its points: its element count, current position
// and bounding rectangle, each exactly as the path gives it (the same points
// refused, a move after a move replacing it, a line to where it stands left
// out). A run of lines that is only
// measured costs no memory per point, and is not walked a second time.
class LineExtent {
  public:
    void moveTo(QPointF p);
    void lineTo(QPointF p);

    int elementCount() const { return count_; }
    QPointF currentPosition() const { return last_; }
    QRectF boundingRect() const;

  private:
    int count_ = 0;
    QPointF last_;
    // The last element is a move, which the next move replaces: its point
    // joins the box only once a line follows it.
    bool lastIsMove_ = false;
    PointBox box_; // of the points but such a move
};

} // namespace duovak::metafile
