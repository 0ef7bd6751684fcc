/*
 * Collects figures as layers in design units and renders them either through a QPainter or as SVG
 * text. Both outputs walk the layers in the order they were added, so later figures cover earlier
 * ones, and both apply the same tests for a missing fill, outline or background; a change to one
 * usually needs the same change in the other. The shape helpers only build paths, which callers
 * then hand to a Drawing.
 */
#include "drawing/drawing.h"

#include <QPainter>
#include <QTextStream>

#include <cmath>

namespace duovak::drawing {

void Drawing::add(const QPainterPath& path, const QColor& fill, const QColor& outline,
                  double outlineWidth) {
    layers.push_back({path, fill, outline, outlineWidth});
}

// The invalid fill matters for open paths, which would otherwise be filled as if they were closed.
void Drawing::stroke(const QPainterPath& path, const QColor& outline, double outlineWidth) {
    layers.push_back({path, QColor(), outline, outlineWidth});
}

void paint(const Drawing& drawing, QPainter& painter, const QRectF& target) {
    painter.save();
    // Translating before scaling keeps the offset in target units. A 100 x 50 drawing painted to a
    // 200 x 200 target at (10, 20) scales by 2 and 4, so design point (50, 25) lands on (110,
    // 120). Neither side of the design size may be zero.
    painter.translate(target.topLeft());
    painter.scale(target.width() / drawing.size.width(), target.height() / drawing.size.height());
    if (drawing.background.isValid())
        painter.fillRect(QRectF(QPointF(0, 0), drawing.size), drawing.background);
    for (const Layer& layer : drawing.layers) {
        painter.setBrush(layer.fill.isValid() ? QBrush(layer.fill) : QBrush(Qt::NoBrush));
        // A QPen of width 0 draws a one-pixel hairline rather than nothing, so zero width has to
        // select NoPen.
        if (layer.outline.isValid() && layer.outlineWidth > 0)
            painter.setPen(QPen(layer.outline, layer.outlineWidth, Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.drawPath(layer.path);
    }
    painter.restore();
}

namespace {

QString number(double value) {
    // Rounded to hundredths: enough for any pixel size and stable text.
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    // The text always has two decimals here, so the loop stops at the point at the latest and
    // 100.00 keeps its whole zeros: it becomes "100", and 12.50 becomes "12.5". A value such as
    // -0.004 rounds to negative zero, which the last line turns into "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString pathData(const QPainterPath& path) {
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        // QPainterPath stores a cubic as three elements: this one holds the first control point,
        // and the next two hold the second control point and the end.
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                          number(end.y));
            // Skips the two data elements just used; the loop's own increment then moves past the
            // curve.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // No Z is written: closeSubpath leaves a line back to the start, and round caps make that seam
    // look like a round join.
    return d;
}

} // namespace

QString toSvg(const Drawing& drawing, int width, int height) {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << number(drawing.size.width()) << ' '
        << number(drawing.size.height()) << "\">\n";
    if (drawing.background.isValid())
        out << "  <rect width=\"100%\" height=\"100%\" fill=\"" << drawing.background.name()
            << "\"/>\n";
    for (const Layer& layer : drawing.layers) {
        out << "  <path d=\"" << pathData(layer.path) << "\" fill=\""
            << (layer.fill.isValid() ? layer.fill.name() : QStringLiteral("none")) << '"';
        // SVG fills by the nonzero rule unless told otherwise, whereas a QPainterPath starts out
        // as odd-even, so without this attribute overlapping parts could lose their holes.
        if (layer.path.fillRule() == Qt::OddEvenFill)
            out << " fill-rule=\"evenodd\"";
        if (layer.outline.isValid() && layer.outlineWidth > 0)
            out << " stroke=\"" << layer.outline.name() << "\" stroke-width=\""
                << number(layer.outlineWidth) << "\" stroke-linecap=\"round\""
                << " stroke-linejoin=\"round\"";
        else
            out << " stroke=\"none\"";
        out << "/>\n";
    }
    out << "</svg>\n";
    return svg;
}

QPainterPath rect(double x, double y, double w, double h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

QPainterPath roundedRect(double x, double y, double w, double h, double radius) {
    QPainterPath path;
    path.addRoundedRect(x, y, w, h, radius, radius);
    return path;
}

QPainterPath ellipse(double cx, double cy, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points, bool closed) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        // A lineTo on an empty path would start from (0, 0), so the first point has to be a
        // moveTo.
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath star(double cx, double cy, double outer, double inner, int points,
                  double rotationDegrees) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Outer and inner corners alternate at steps of 180 / points degrees. With 5 points and a
        // rotation of -90 the angles run -90, -54, -18 and so on; y grows downwards, so the first
        // tip points up.
        const double angle = (rotationDegrees + 180.0 * i / points) * M_PI / 180.0;
        const QPointF p(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath heart(double cx, double cy, double width) {
    // Two lobes meeting in a point below; (cx, cy) is the middle of the box.
    const double w = width / 2.0;
    const double h = width * 0.9;
    const double top = cy - h / 2.0;
    QPainterPath path;
    path.moveTo(cx, top + h * 0.28);
    path.cubicTo(cx - w * 0.15, top - h * 0.08, cx - w * 1.05, top - h * 0.02, cx - w,
                 top + h * 0.33);
    path.cubicTo(cx - w * 0.95, top + h * 0.62, cx - w * 0.35, top + h * 0.8, cx, top + h);
    // The right half mirrors the left with its control points in reverse order, so a changed
    // factor must be changed in both.
    path.cubicTo(cx + w * 0.35, top + h * 0.8, cx + w * 0.95, top + h * 0.62, cx + w,
                 top + h * 0.33);
    path.cubicTo(cx + w * 1.05, top - h * 0.02, cx + w * 0.15, top - h * 0.08, cx, top + h * 0.28);
    path.closeSubpath();
    return path;
}

} // namespace duovak::drawing
