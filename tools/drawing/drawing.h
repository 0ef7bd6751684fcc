#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace duovak::drawing {

// One filled and/or outlined figure of a piece of clip-art. An invalid
// colour means "none": no fill, or no outline.
struct Layer {
    QPainterPath path;
    QColor fill;
    QColor outline;
    double outlineWidth = 0;
};

// Clip-art as plain figures in a design space of `size` units, so the same
// picture can be painted at any size, written as SVG, or replayed as metafile
// records.
struct Drawing {
    QSizeF size;
    QColor background; // invalid: transparent
    std::vector<Layer> layers;

    void add(const QPainterPath& path, const QColor& fill, const QColor& outline = {},
             double outlineWidth = 0);
    void stroke(const QPainterPath& path, const QColor& outline, double outlineWidth);
};

// Paints the drawing scaled to fill `target` (in the painter's coordinates).
void paint(const Drawing& drawing, QPainter& painter, const QRectF& target);

// The drawing as an SVG document of the given pixel size.
QString toSvg(const Drawing& drawing, int width, int height);

// Shape helpers in design units.
QPainterPath rect(double x, double y, double w, double h);
QPainterPath roundedRect(double x, double y, double w, double h, double radius);
QPainterPath ellipse(double cx, double cy, double rx, double ry);
QPainterPath polygon(std::initializer_list<QPointF> points, bool closed = true);
QPainterPath star(double cx, double cy, double outer, double inner, int points,
                  double rotationDegrees = -90);
QPainterPath heart(double cx, double cy, double width);

} // namespace duovak::drawing
