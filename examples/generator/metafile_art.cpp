/*
 * Turns a Drawing into the bytes of a Windows metafile, WMF or EMF. The public functions set up a
 * writer and a coordinate system much finer than a pixel, then pass it to replay(), which issues
 * the same drawing calls for both formats. Coordinates in these calls are whole numbers, so the
 * fine units keep the rounding errors small. Mapping must be set before replay() starts, and
 * finish() comes last to deliver the bytes.
 */
#include "metafile_art.h"

#include "writers/metafile_writer.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <optional>

namespace duovak {

namespace {

using writers::EmfWriter;
using writers::WmfWriter;
namespace gdi = writers::gdi;

constexpr int kAlternate = 1; // GDI's poly fill modes
constexpr int kWinding = 2;

QPoint logical(const QPointF& p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

// Rounds the two corners and takes the size from their difference, so shapes that share an edge
// still share it after rounding. Rounding the width by itself could shift the far edge by a unit.
QRect logicalBox(const QRectF& r, const QTransform& toLogical) {
    const QRectF mapped = toLogical.mapRect(r);
    const QPoint a = logical(mapped.topLeft());
    const QPoint b = logical(mapped.bottomRight());
    return {a.x(), a.y(), b.x() - a.x(), b.y() - a.y()};
}

// Builds a plain rectangle on the same bounds and compares the paths, so a match needs the same
// points in the same order. A shape that fails the test is still drawn, as a polygon.
bool isRect(const QPainterPath& path) {
    QPainterPath plain;
    plain.addRect(path.boundingRect());
    return path == plain;
}

bool isEllipse(const QPainterPath& path) {
    QPainterPath plain;
    plain.addEllipse(path.boundingRect());
    return path == plain;
}

// A closed subpath repeats its first point at the end.
bool isClosed(const QPolygonF& polygon) {
    return polygon.size() > 2 && polygon.first() == polygon.last();
}

// Writes the figures through either writer: both speak GDI with the same calls.
template <typename Writer> void replay(Writer& out, const drawing::Drawing& d, QSize logicalSize) {
    const QTransform toLogical = QTransform::fromScale(logicalSize.width() / d.size.width(),
                                                       logicalSize.height() / d.size.height());
    // A pen has one width, so it takes the mean of both scales. For a 100-unit drawing on 1500
    // logical units this is 15, and an outline of 2.5 becomes 37.5, rounded to 38.
    const double unit = (toLogical.m11() + toLogical.m22()) / 2.0;
    out.setPolyFillMode(kWinding);

    // Each figure selects its own pen and brush; the previous ones are
    // deleted once they are no longer selected.
    std::optional<decltype(out.createPen(0, 0, 0))> oldPen, oldBrush;
    auto select = [&](const QColor& fill, const QColor& outline, double width) {
        // A missing outline still needs a pen, the null one, or the previous figure's pen would
        // draw the edge. A thin outline is kept at one unit or more.
        const auto pen =
            outline.isValid() && width > 0
                ? out.createPen(gdi::PS_SOLID,
                                std::max(1, static_cast<int>(std::lround(width * unit))),
                                outline.rgb())
                : out.createPen(gdi::PS_NULL, 0, 0);
        const auto brush = fill.isValid() ? out.createBrush(gdi::BS_SOLID, fill.rgb())
                                          : out.createBrush(gdi::BS_NULL, 0);
        out.selectObject(pen);
        out.selectObject(brush);
        if (oldPen) {
            out.deleteObject(*oldPen);
            out.deleteObject(*oldBrush);
        }
        oldPen = pen;
        oldBrush = brush;
    };

    if (d.background.isValid()) {
        select(d.background, QColor(), 0);
        out.rectangle(logicalBox(QRectF(QPointF(0, 0), d.size), toLogical));
    }
    for (const drawing::Layer& layer : d.layers) {
        select(layer.fill, layer.outline, layer.outlineWidth);
        if (isRect(layer.path)) {
            out.rectangle(logicalBox(layer.path.boundingRect(), toLogical));
            continue;
        }
        if (isEllipse(layer.path)) {
            out.ellipse(logicalBox(layer.path.boundingRect(), toLogical));
            continue;
        }
        QVector<QVector<QPoint>> closed;
        // Curves are flattened after scaling, so the straight pieces are fitted to the fine
        // logical units and not to the coarse design space.
        for (const QPolygonF& polygon : layer.path.toSubpathPolygons(toLogical)) {
            // Neighbouring points that round to the same spot are kept once.
            QVector<QPoint> points;
            for (const QPointF& p : polygon)
                if (points.isEmpty() || points.last() != logical(p))
                    points.append(logical(p));
            if (points.size() < 2)
                continue;
            // A filled shape goes out as a polygon even when its path is open, since GDI closes
            // polygons itself. An open line without fill becomes a polyline, so no closing edge is
            // drawn.
            if (layer.fill.isValid() || isClosed(polygon))
                closed.append(points);
            else
                out.polyline(points);
        }
        if (closed.isEmpty())
            continue;
        const bool oddEven = layer.path.fillRule() == Qt::OddEvenFill;
        if (oddEven)
            out.setPolyFillMode(kAlternate);
        // Several contours go out in one call, because the fill mode makes holes just between
        // contours of the same figure. The mode is put back afterwards, so each layer starts with
        // winding.
        if (closed.size() == 1)
            out.polygon(closed.first());
        else
            out.polyPolygon(closed);
        if (oddEven)
            out.setPolyFillMode(kWinding);
    }
}

// Logical units per pixel: 15 makes 1440 units an inch at 96 dots per inch.
constexpr int kWmfUnitsPerPixel = 15;

// For 100 pixels the window is 1500 units wide. The placeable header adds the same box and 1440
// units an inch, from which a reader can work out the 100 pixels at 96 dpi.
QByteArray wmf(const drawing::Drawing& d, QSize pixels, bool placeable) {
    const QSize extent = pixels * kWmfUnitsPerPixel;
    std::optional<WmfWriter::Placeable> header;
    if (placeable)
        header = WmfWriter::Placeable{QRect(QPoint(0, 0), extent), 96 * kWmfUnitsPerPixel};
    WmfWriter out(header);
    out.setMapMode(gdi::MM_ANISOTROPIC);
    out.setWindowOrg(0, 0);
    out.setWindowExt(extent.width(), extent.height());
    replay(out, d, extent);
    return out.finish();
}

} // namespace

QByteArray placeableWmf(const drawing::Drawing& d, QSize pixels) {
    return wmf(d, pixels, true);
}

// Without the header the file still carries the window extent, but no units per inch to derive a
// physical size from.
QByteArray standardWmf(const drawing::Drawing& d, QSize pixels) {
    return wmf(d, pixels, false);
}

QByteArray emf(const drawing::Drawing& d, QSize pixels) {
    // A reference device of 96 pixels an inch (1920 x 1440 on 508 x 381 mm),
    // so the frame, in hundredths of a millimetre, gives the same size in
    // pixels whether a reader goes by the device or by 96 dpi.
    const QRect bounds(QPoint(0, 0), pixels);
    // An inch is 2540 hundredths of a millimetre, so 100 pixels give 2645.8, rounded to 2646.
    const QRect frame(0, 0, static_cast<int>(std::lround(pixels.width() * 2540.0 / 96.0)),
                      static_cast<int>(std::lround(pixels.height() * 2540.0 / 96.0)));
    EmfWriter out(bounds, frame, {1920, 1440}, {508, 381});
    // Twenty logical units to a pixel; the viewport set below maps them back, so 2000 units cover
    // 100 pixels.
    const QSize extent = pixels * 20;
    out.setMapMode(gdi::MM_ANISOTROPIC);
    out.setWindowOrg(0, 0);
    out.setWindowExt(extent.width(), extent.height());
    out.setViewportOrg(0, 0);
    out.setViewportExt(pixels.width(), pixels.height());
    replay(out, d, extent);
    return out.finish();
}

} // namespace duovak
