#include "pictures/metafile/metafile_player.h"

#include "pictures/metafile/flattening.h"
#include "pictures/metafile/hairline_lines.h"
#include "pictures/metafile/line_run.h"
#include "pictures/metafile/metafile_dib.h"
#include "pictures/metafile/metafile_limits.h"
#include "pictures/metafile/one_pass_fill.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace duovak::metafile {

namespace {

double scaleOf(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

bool sane(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom()) && std::abs(r.left()) < MaxCoordinate &&
           std::abs(r.right()) < MaxCoordinate && std::abs(r.top()) < MaxCoordinate &&
           std::abs(r.bottom()) < MaxCoordinate;
}

// A closed polygon cut to a box, edge by edge of the box (Sutherland and
// Hodgman).
QPolygonF cutToBox(const QPolygonF& polygon, const QRectF& box) {
    QPolygonF in = polygon;
    for (int side = 0; side < 4 && !in.isEmpty(); ++side) {
        auto inside = [&](QPointF p) {
            switch (side) {
            case 0:
                return p.x() >= box.left();
            case 1:
                return p.x() <= box.right();
            case 2:
                return p.y() >= box.top();
            default:
                return p.y() <= box.bottom();
            }
        };
        auto crossing = [&](QPointF a, QPointF b) {
            const double t =
                side < 2 ? ((side == 0 ? box.left() : box.right()) - a.x()) / (b.x() - a.x())
                         : ((side == 2 ? box.top() : box.bottom()) - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        // Room for all points at once, none written twice: a long outline
        // is cut in one pass over its points per side.
        QPolygonF out;
        out.reserve(2 * in.size());
        const QPointF* points = in.constData();
        const qsizetype count = in.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF a = points[i], b = points[i + 1 < count ? i + 1 : 0];
            if (inside(a)) {
                out.append(a);
                if (!inside(b))
                    out.append(crossing(a, b));
            } else if (inside(b)) {
                out.append(crossing(a, b));
            }
        }
        in.swap(out);
    }
    return in;
}

// The part inside a box of the segment from `a` along `d`, as the range of
// its parameter from `t0` to `t1` (Liang and Barsky); false if none is.
bool segmentInBox(QPointF a, QPointF d, const QRectF& box, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    auto limit = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return limit(-d.x(), a.x() - box.left()) && limit(d.x(), box.right() - a.x()) &&
           limit(-d.y(), a.y() - box.top()) && limit(d.y(), box.bottom() - a.y());
}

// The lines of a path cut to a box, as open polylines: the pieces inside it.
QPainterPath cutLines(const QPainterPath& path, const QRectF& box) {
    QPainterPath out;
    for (const QPolygonF& line : polygonsNear(path, box)) {
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const QPointF a = line[i], d = line[i + 1] - line[i];
            double t0, t1;
            if (!segmentInBox(a, d, box, t0, t1))
                continue;
            const QPointF from = a + d * t0, to = a + d * t1;
            if (out.elementCount() == 0 || out.currentPosition() != from)
                out.moveTo(from);
            out.lineTo(to);
        }
    }
    return out;
}

// The lines of a polyline that can touch a box: each segment that reaches
// into it, and its neighbours, so that its joins are what they were; the
// rest is left out. Kept points stay exactly as they are, and so do the
// outline's edges near the box: the rasteriser draws there what it drew.
void keepNear(QPolygonF line, const QRectF& box, QPainterPath& out) {
    const qsizetype segments = line.size() - 1;
    if (segments < 1)
        return;
    auto touches = [&](qsizetype i) {
        double t0, t1;
        return segmentInBox(line[i], line[i + 1] - line[i], box, t0, t1);
    };
    std::vector<char> touching(static_cast<size_t>(segments));
    for (qsizetype i = 0; i < segments; ++i)
        touching[size_t(i)] = char(touches(i));
    const bool closed = line.size() > 2 && line.front() == line.back();
    std::vector<char> kept(static_cast<size_t>(segments));
    for (qsizetype i = 0; i < segments; ++i) {
        const qsizetype before = i > 0 ? i - 1 : closed ? segments - 1 : i;
        const qsizetype after = i + 1 < segments ? i + 1 : closed ? 0 : i;
        kept[size_t(i)] =
            char(touching[size_t(i)] || touching[size_t(before)] || touching[size_t(after)]);
    }
    const auto dropped = std::find(kept.begin(), kept.end(), 0);
    if (dropped == kept.end()) {
        out.addPolygon(line); // all of it, closed as it was
        return;
    }
    // A closed line is walked from the end of a segment left out, so each
    // run of kept segments is one piece.
    const qsizetype first = closed ? (dropped - kept.begin()) + 1 : 0;
    bool open = false;
    for (qsizetype k = 0; k < segments; ++k) {
        const qsizetype i = (first + k) % segments;
        if (!kept[size_t(i)]) {
            open = false;
            continue;
        }
        if (!open)
            out.moveTo(line[i]);
        out.lineTo(line[i + 1]);
        open = true;
    }
}

// The subpaths of a path, each as the range of its elements from `start`
// to `end`, told whether all its points lie in a box and whether it curves.
template <typename Visit>
void eachSubpath(const QPainterPath& path, const QRectF& box, Visit visit) {
    const int count = path.elementCount();
    for (int start = 0; start < count;) {
        int end = start + 1;
        while (end < count && !path.elementAt(end).isMoveTo())
            ++end;
        bool inside = true, curved = false;
        for (int i = start; i < end; ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            inside = inside && box.contains(QPointF(e));
            curved = curved || e.isCurveTo();
        }
        visit(start, end, inside, curved);
        start = end;
    }
}

// The elements of one subpath of `path`, from `start` to `end`, added to `out`.
void addSubpath(QPainterPath& out, const QPainterPath& path, int start, int end) {
    for (int i = start; i < end; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.moveTo(e);
        } else if (e.isLineTo()) {
            out.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < end) {
            out.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
}

QPolygonF polygonOf(const QPainterPath& path, int start, int end) {
    QPolygonF polygon;
    polygon.reserve(end - start);
    for (int i = start; i < end; ++i)
        polygon << QPointF(path.elementAt(i));
    return polygon;
}

// The lines of a path drawn with a solid pen that can touch a box. A
// subpath within the box, or one that curves, stays as it is.
QPainterPath nearLines(const QPainterPath& path, const QRectF& box) {
    QPainterPath out;
    eachSubpath(path, box, [&](int start, int end, bool inside, bool curved) {
        if (inside || curved)
            addSubpath(out, path, start, end);
        else
            keepNear(polygonOf(path, start, end), box, out);
    });
    return out;
}

// Whether some line of a path, drawn `width` wide, covers all of `box`:
// each corner of the box lies inside the line's body, between its ends and
// a pixel within its edges, so the box has no edge of the line in it.
bool penCovers(const QPainterPath& path, double width, const QRectF& box) {
    const double half = width / 2 - 1;
    if (half < box.width() / 2 && half < box.height() / 2)
        return false;
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (!e.isLineTo())
            continue;
        const QPointF a = path.elementAt(i - 1), d = QPointF(e) - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0)
            continue;
        const QPointF u = d / length;
        const bool covers = std::all_of(std::begin(corners), std::end(corners), [&](QPointF c) {
            const QPointF v = c - a;
            const double along = v.x() * u.x() + v.y() * u.y();
            const double across = v.x() * u.y() - v.y() * u.x();
            return along >= 0 && along <= length && std::abs(across) <= half;
        });
        if (covers)
            return true;
    }
    return false;
}

// Whether the painter draws the lines of a path one by one, each in a pass
// of its own rather than outlined and filled together: a path of separate
// two-point lines stroked without round caps.
bool separateLines(const QPainterPath& path, const QPen& pen) {
    if (pen.capStyle() == Qt::RoundCap)
        return false;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type !=
            (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement))
            return false;
    return true;
}

// The rows of `target` that the edges of a path span, each edge counted
// on each row it crosses there.
double rowsSpanned(const QPainterPath& path, const QRectF& target) {
    double rows = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        rows += metafile::rowsSpanned(path.elementAt(i - 1).y, path.elementAt(i).y, target);
    return rows;
}

bool straight(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo())
            return false;
    return true;
}

bool finite(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()) &&
           t.type() != QTransform::TxProject;
}

} // namespace

Player::Player(const QByteArray& bytes, const Layout& layout, QPainter* painter,
               const QTransform& deviceToTarget, const DcState& initial, const LineRuns* lineRuns)
    : bytes_(bytes), layout_(layout), painter_(painter), deviceToTarget_(deviceToTarget),
      targetScale_(scaleOf(deviceToTarget)),
      gdi_(layout.pxPerMmX, layout.pxPerMmY, layout.kind != Kind::Emf), knownRuns_(lineRuns),
      workLeft_(std::min(MaxWork, BaseWork + WorkPerByte * std::uint64_t(bytes.size()))),
      pixelsLeft_(MaxTotalPixels) {
    gdi_.state = initial;
    if (painter_)
        rowsLeft_ = RasterRowsPerTargetRow * deviceRect().height();
}

void Player::play() {
    const ByteReader file(reinterpret_cast<const uchar*>(bytes_.constData()), layout_.end);
    std::uint64_t offset = layout_.firstRecord;
    const bool emf = layout_.kind == Kind::Emf;
    while (offset < layout_.end && workLeft_ > 0) {
        record_ = offset;
        std::uint64_t size;
        bool last, lines;
        if (emf) {
            const std::uint32_t type = file.u32(offset);
            size = file.u32(offset + 4);
            last = type == EMR_EOF;
            lines = type == 27 || type == 54;
            if (!last) {
                if (type != 27 && type != 54) // MoveToEx and LineTo keep adding to one stroke
                    flushLines();
                if (const auto end = type == 54 ? playLineRun(file, offset) : std::nullopt) {
                    offset = *end;
                    continue;
                }
                emfRecord(type, file.sub(offset, size));
            }
        } else {
            size = std::uint64_t(file.u32(offset)) * 2;
            const unsigned function = file.u16(offset + 4);
            last = function == META_EOF;
            lines = function == 0x213 || function == 0x214;
            if (!last) {
                if (function != 0x213 && function != 0x214)
                    flushLines();
                if (const auto end = function == 0x213 ? playLineRun(file, offset) : std::nullopt) {
                    offset = *end;
                    continue;
                }
                wmfRecord(function, file.sub(offset, size));
            }
        }
        if (last)
            break;
        if (lines && tracker_.active())
            tracker_.record();
        offset += size;
        spend(1);
    }
    // A run that work cut short is not the run a draw would meet.
    record_ = offset;
    if (workLeft_ == 0)
        tracker_.drop();
    flushLines();
}

bool Player::spend(std::uint64_t units) {
    if (units >= workLeft_) {
        workLeft_ = 0;
        return false;
    }
    workLeft_ -= units;
    return true;
}

// ------------------------------------------------------------ output

QColor Player::ropColor(const QColor& color) const {
    if (gdi_.state.rop2 == R2_BLACK)
        return Qt::black;
    if (gdi_.state.rop2 == R2_WHITE)
        return Qt::white;
    return color;
}

QPen Player::qpen(double deviceScale) const {
    const Pen& p = gdi_.state.pen;
    const QColor color = ropColor(p.color);
    // A pen is at least one pixel of the target, as GDI never draws thinner.
    const double width = std::max(1.0, std::min(p.width * deviceScale * targetScale_, 1.0e5));
    QPen pen(color, width);
    pen.setCapStyle(p.width * deviceScale * targetScale_ > 1.5 ? p.cap : Qt::FlatCap);
    pen.setJoinStyle(p.join);
    // PS_SOLID to PS_DASHDOTDOT; anything else draws solid.
    static constexpr Qt::PenStyle Dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};
    if (const int dash = p.style & 0xF; dash <= PS_DASHDOTDOT)
        pen.setStyle(Dashes[dash]);
    return pen;
}

QBrush Player::qbrush() const {
    const Brush& b = gdi_.state.brush;
    const QColor color = ropColor(b.color);
    switch (b.style) {
    case BS_HATCHED: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, b.hatch >= 0 && b.hatch < 6 ? hatches[b.hatch] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (!b.pattern.isNull())
            return QBrush(b.pattern);
        return QBrush(color);
    default:
        return QBrush(color);
    }
}

bool Player::inOnePass(double edgeRows) const {
    return canFillInOnePass(*painter_) &&
           edgeRows > OnePassRowsPerTargetRow * deviceRect().height();
}

double Player::fillRowCost(const QBrush& brush, bool onePass) const {
    if (onePass && fillsByCoverage(*painter_, brush))
        return 1 / CoverageSaving;
    return canFillInOnePass(*painter_) ? 1 / OnePassSaving : 1;
}

double Player::strokeRowCost(const QPen& pen, bool onePass) const {
    // The outline has two sides, each walked on each row it spans. A pen of
    // a pixel or less is the painter's hairline, and a dashed one the
    // painter's own dashes: neither is filled in one pass.
    const bool outlined = pen.style() == Qt::SolidLine && pen.widthF() > 1;
    return outlined ? 2 * fillRowCost(pen.brush(), onePass) : 2;
}

void Player::applyClip() {
    const DcState& s = gdi_.state;
    if (clipShown_ == ClipShown::Exact && s.clipped == shownClipped_ &&
        (!s.clipped || s.clip == shownClip_))
        return;
    clipShown_ = ClipShown::Exact;
    shownClipped_ = s.clipped;
    shownClip_ = s.clip;
    if (!s.clipped) {
        painter_->setClipping(false);
        return;
    }
    painter_->setClipPath(nearTarget(deviceToTarget_.map(s.clip)));
}

QRectF Player::deviceRect() const {
    const QPaintDevice* device = painter_->device();
    return device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
}

QRectF Player::reach() const {
    const QRectF d = deviceRect();
    return d.adjusted(-d.width(), -d.height(), d.width(), d.height());
}

bool Player::withinReach(const QRectF& target) const {
    return reach().contains(target);
}

QPainterPath Player::nearTarget(const QPainterPath& target) const {
    // The rasteriser walks a path over its whole extent, whatever the
    // device: a path far beyond the target is cut to a margin around it.
    if (withinReach(target.boundingRect()))
        return target;
    // Each subpath cut to the box on its own (Qt's own path clipper fails
    // on some glyph outlines): for a convex box that keeps every point's
    // winding inside it, so both fill rules fill what they filled there.
    const QRectF box = reach();
    QPainterPath cut;
    cut.setFillRule(target.fillRule());
    for (const QPolygonF& polygon : polygonsNear(target, box)) {
        // One wholly inside comes out of the cut as it went in.
        const QPolygonF inside =
            box.contains(polygon.boundingRect()) ? polygon : cutToBox(polygon, box);
        if (inside.size() >= 3) {
            cut.addPolygon(inside);
            cut.closeSubpath();
        }
    }
    return cut;
}

void Player::account(const QRectF& targetRect) {
    bounds_ |= targetRect;
}

bool Player::admitOutput(std::uint64_t elements, bool& fill, bool& stroke,
                         const QBrush* overrideBrush) {
    if (gdi_.state.rop2 == R2_NOP)
        return false;
    if (!spend(elements + WorkPerOutput))
        return false;
    fill = fill && (overrideBrush || gdi_.state.brush.style != BS_NULL);
    stroke = stroke && (gdi_.state.pen.style & 0xF) != PS_NULL;
    return fill || stroke;
}

void Player::measureOutput(QRectF r, bool stroke) {
    if (!sane(r))
        return;
    if (stroke) {
        const double w = gdi_.state.pen.width * scaleOf(gdi_.logicalToDevice()) / 2;
        r.adjust(-w, -w, w, w);
    }
    if (gdi_.state.clipped)
        r &= gdi_.state.clip.boundingRect();
    if (!r.isEmpty() || r.width() > 0 || r.height() > 0)
        account(r);
}

void Player::outputPath(const QPainterPath& device, bool fill, bool stroke,
                        const QBrush* overrideBrush) {
    if (!admitOutput(std::uint64_t(device.elementCount()), fill, stroke, overrideBrush))
        return;
    if (!painter_) {
        measureOutput(device.boundingRect(), stroke);
        return;
    }
    const double deviceScale = scaleOf(gdi_.logicalToDevice());
    QPainterPath target = deviceToTarget_.map(device);
    if (!sane(target.boundingRect()))
        return;
    target.setFillRule(gdi_.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    applyClip();
    const QPen pen = stroke ? qpen(deviceScale) : QPen();
    // A line whose opaque pen covers the whole target leaves nothing else of
    // this output to see: the target is the pen's colour.
    if (stroke && pen.style() == Qt::SolidLine && pen.color().alpha() == 255 &&
        penCovers(target, pen.widthF(), deviceRect().adjusted(-2, -2, 2, 2))) {
        painter_->fillRect(deviceRect(), pen.color());
        return;
    }
    // The rasteriser walks each edge on each row it spans: an output whose
    // outlines would make it walk far more than the target's rows in all is
    // left out, and the records after it are still drawn as far as what is
    // left allows. An outline that spans the target's rows many times over is
    // filled in one pass, which walks each of its edges once; so is a stroke
    // the painter outlines and fills, or we do, far beyond the target. That
    // outline of ours holds only what can reach the target, often far fewer
    // rows than the lines: its rows count once it is made.
    const double half = pen.widthF() + 2;
    const QRectF extent = target.boundingRect();
    const bool far = !withinReach(extent.adjusted(-half, -half, half, half));
    const bool farHairline = stroke && far && pen.widthF() <= 1 && straight(target);
    const bool ourOutline = stroke && far && !farHairline;
    const double edgeRows = rowsSpanned(target, deviceRect());
    const bool onePass = inOnePass(edgeRows);
    const QBrush areaBrush = fill ? (overrideBrush ? *overrideBrush : qbrush()) : QBrush();
    const double rows = edgeRows * ((fill ? fillRowCost(areaBrush, onePass) : 0) +
                                    (stroke && !ourOutline ? strokeRowCost(pen, onePass) : 0));
    // Lines of the painter's hairline beyond what is left are drawn as far
    // as it goes, and where they cover all they can reach in a colour that
    // stays, the rest is left out, changing no pixel.
    const bool hairline =
        stroke && !fill && !far && drawsHairline(*painter_, pen) && straight(target);
    const bool fits = rows <= rowsLeft_;
    if (!fits && !hairline)
        return;
    if (fits)
        rowsLeft_ -= rows;
    if (hairline) {
        // Paid for whole where it fits, line by line where it does not.
        strokeHairlines(*painter_, target, pen, deviceRect(), fits ? 0 : strokeRowCost(pen, false),
                        rowsLeft_);
        return;
    }
    auto fillPath = [&](QPainterPath&& area, const QBrush& brush) {
        if (onePass)
            fillInOnePass(*painter_, std::move(area), brush);
        else
            painter_->fillPath(area, brush);
    };
    if (fill) {
        QPainterPath area = nearTarget(target);
        if (!overrideBrush && gdi_.state.brush.style == BS_HATCHED && gdi_.state.bkMode == OPAQUE)
            fillPath(QPainterPath(area), gdi_.state.bkColor);
        fillPath(std::move(area), areaBrush);
    }
    if (stroke) {
        // Where a solid pen's lines can touch the target: no join reaches
        // further from its point than the miter limit allows. Lines beyond
        // are left out before the stroker joins and the rasteriser walks them.
        const bool solid = pen.style() == Qt::SolidLine;
        const double joins = std::max(1.0, pen.miterLimit()) * pen.widthF() + 2;
        const QRectF near = deviceRect().adjusted(-joins, -joins, joins, joins);
        if (!far) {
            // A wider pen than the painter's hairline the painter outlines
            // and fills.
            const bool outlined = solid && pen.widthF() > 1;
            const QPainterPath lines =
                outlined && !near.contains(extent) ? nearLines(target, near) : target;
            if (outlined && onePass && !separateLines(lines, pen))
                fillPath(QPainterPathStroker(pen).createStroke(lines), pen.brush());
            else
                painter_->strokePath(lines, pen);
        } else if (farHairline) {
            // The painter's hairline clips each line to the target before it
            // draws, so its cost is the pixels it draws however far the
            // lines reach: it draws them all, as near the target. (A curve
            // it would halve into many lines first.)
            painter_->strokePath(target, pen);
        } else {
            // The lines cut to a margin around the target a pen's width
            // wide, outlined (dashes and all) and filled: what the painter
            // would do, without dashing and rasterising what lies far outside;
            // of a solid line only what can touch the target.
            const double margin = 4 * pen.widthF() + 2;
            QPainterPath lines =
                cutLines(target, reach().adjusted(-margin, -margin, margin, margin));
            if (solid)
                lines = nearLines(lines, near);
            // Outlining the lines and cutting the outline ourselves costs
            // for each point what a few dozen records cost: lines beyond
            // what is left of the file's work are left out.
            const std::uint64_t outlineWork =
                WorkPerOutlinePoint * std::uint64_t(lines.elementCount());
            if (outlineWork > workLeft_)
                return;
            workLeft_ -= outlineWork;
            QPainterPath outline = nearTarget(QPainterPathStroker(pen).createStroke(lines));
            const double outlineRows = rowsSpanned(outline, deviceRect());
            const bool outlineOnePass = inOnePass(outlineRows);
            const double cost = outlineRows * fillRowCost(pen.brush(), outlineOnePass);
            if (cost > rowsLeft_)
                return;
            rowsLeft_ -= cost;
            if (outlineOnePass)
                fillInOnePass(*painter_, std::move(outline), pen.brush());
            else
                painter_->fillPath(outline, pen.brush());
        }
    }
}

// ------------------------------------------------------------ shapes

void Player::shape(const QPainterPath& logical, bool fill, bool stroke) {
    const QTransform t = gdi_.logicalToDevice();
    if (!finite(t))
        return;
    const QPainterPath device = t.map(logical);
    if (inPath_) {
        if (!spend(std::uint64_t(logical.elementCount())))
            return;
        path_.addPath(device);
        return;
    }
    outputPath(device, fill, stroke);
}

void Player::rectangle(QRectF box, bool roundCorners, QSizeF corner) {
    QPainterPath p;
    box = box.normalized();
    if (roundCorners)
        p.addRoundedRect(box, std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    else
        p.addRect(box);
    shape(p, true, true);
}

void Player::ellipse(const QRectF& box) {
    QPainterPath p;
    p.addEllipse(box.normalized());
    shape(p, true, true);
}

void Player::arc(QRectF box, QPointF start, QPointF end, ArcKind kind) {
    box = box.normalized();
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    if (rx <= 0 || ry <= 0)
        return;
    // Qt's angles are of the circle the ellipse is scaled from.
    auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    double sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 360;
    if (sweep > 360)
        sweep = 360;
    // Counter-clockwise as seen on the device; a flipping mapping turns
    // logical counter-clockwise into clockwise.
    bool clockwise = gdi_.state.arcDirection == AD_CLOCKWISE;
    if (gdi_.logicalToDevice().determinant() < 0)
        clockwise = !clockwise;
    if (clockwise)
        sweep = sweep - 360 == 0 ? -360 : sweep - 360;
    QPainterPath p;
    const QRectF circle(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    if (kind == ArcKind::Pie)
        p.moveTo(c);
    else
        p.arcMoveTo(circle, a0);
    if (kind == ArcKind::ArcTo) {
        const QPointF first = p.currentPosition();
        p = QPainterPath(gdi_.state.position);
        p.lineTo(first);
    }
    p.arcTo(circle, a0, sweep);
    if (kind == ArcKind::Chord || kind == ArcKind::Pie)
        p.closeSubpath();
    if (kind == ArcKind::ArcTo)
        gdi_.state.position = p.currentPosition();
    if (kind == ArcKind::ArcTo && inPath_) {
        const QTransform t = gdi_.logicalToDevice();
        if (finite(t))
            for (int i = 1; i < p.elementCount(); ++i) {
                const auto& e = p.elementAt(i);
                if (e.isLineTo())
                    path_.lineTo(t.map(QPointF(e.x, e.y)));
                else if (e.type == QPainterPath::CurveToElement && i + 2 < p.elementCount()) {
                    const auto& e1 = p.elementAt(i + 1);
                    const auto& e2 = p.elementAt(i + 2);
                    path_.cubicTo(t.map(QPointF(e.x, e.y)), t.map(QPointF(e1.x, e1.y)),
                                  t.map(QPointF(e2.x, e2.y)));
                    i += 2;
                }
            }
        return;
    }
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    shape(p, closed, true);
}

void Player::moveTo(QPointF p) {
    gdi_.state.position = p;
    if (inPath_) {
        const QTransform t = gdi_.logicalToDevice();
        if (finite(t))
            path_.moveTo(t.map(p));
    }
}

void Player::lineTo(QPointF p) {
    // No record within a run of lines changes the mapping or the pen: what
    // they give is worked out once a run.
    if (!run_) {
        const QTransform mapping = gdi_.logicalToDevice();
        // A run long enough to meet the budget is filled in one pass, under
        // the clip it is drawn with.
        if (painter_)
            applyClip();
        run_ = Run{mapping, painter_ ? strokeRowCost(qpen(scaleOf(mapping)), true) : 0};
    }
    const QTransform& t = run_->mapping;
    const QPointF from = gdi_.state.position;
    gdi_.state.position = p;
    if (!finite(t) || !spend(1))
        return;
    if (inPath_) {
        if (path_.elementCount() == 0)
            path_.moveTo(t.map(from));
        path_.lineTo(t.map(p));
        return;
    }
    const QPointF a = t.map(from), b = t.map(p);
    if (!painter_) {
        // Only measured: the run's extent grows as its lines come.
        if (measuredLines_.elementCount() == 0 || measuredLines_.currentPosition() != a)
            measuredLines_.moveTo(a);
        measuredLines_.lineTo(b);
        if (!tracker_.active())
            tracker_.start(record_);
        tracker_.line(a, b);
        return;
    }
    if (pendingLines_.elementCount() == 0 || pendingLines_.currentPosition() != a)
        pendingLines_.moveTo(a);
    pendingLines_.lineTo(b);
    if (gdi_.state.rop2 != R2_NOP && (gdi_.state.pen.style & 0xF) != PS_NULL) {
        // The run is one stroke: once it spans more rows than the rasteriser
        // may walk, the stroke and the rest of the drawing are left out, so
        // the records after it need not be read.
        pendingRows_ += run_->rowCost * rowsSpanned(deviceToTarget_.map(a).y(),
                                                    deviceToTarget_.map(b).y(), deviceRect());
        if (pendingRows_ > rowsLeft_) {
            pendingLines_ = QPainterPath();
            pendingRows_ = 0;
            rowsLeft_ = 0;
            workLeft_ = 0;
        }
    }
}

std::optional<std::uint64_t> Player::playLineRun(const ByteReader& file, std::uint64_t offset) {
    // A long run that measuring found, from its first line, outside a path,
    // that the painter draws as its hairline.
    if (!painter_ || !knownRuns_ || inPath_ || run_ || gdi_.state.rop2 == R2_NOP ||
        (gdi_.state.pen.style & 0xF) == PS_NULL)
        return std::nullopt;
    const auto found =
        std::lower_bound(knownRuns_->begin(), knownRuns_->end(), offset,
                         [](const LineRun& r, std::uint64_t at) { return r.start < at; });
    if (found == knownRuns_->end() || found->start != offset)
        return std::nullopt;
    const LineRun& run = *found;
    const QTransform mapping = gdi_.logicalToDevice();
    if (!finite(mapping))
        return std::nullopt;
    const QPen pen = qpen(scaleOf(mapping));
    if (!drawsHairline(*painter_, pen))
        return std::nullopt;
    // What its records and its stroke spend when played one by one. One
    // that work would cut short is played so (none of it is drawn then), and
    // so is one that reaches far beyond the target (outlined).
    const std::uint64_t work =
        run.records + run.lines + std::uint64_t(run.elements) + WorkPerOutput;
    const QRectF target = targetBox(run.device, deviceToTarget_);
    const double half = pen.widthF() + 2;
    if (work >= workLeft_ || !sane(target) ||
        !withinReach(target.adjusted(-half, -half, half, half)))
        return std::nullopt;
    workLeft_ -= work;
    const LineRunSource source{file, layout_.kind == Kind::Emf, gdi_.state.position, mapping,
                               deviceToTarget_};
    gdi_.state.position = run.position;
    applyClip();
    HairlineParts parts(*painter_, pen);
    if (!drawLineRun(source, run, parts, deviceRect(), strokeRowCost(pen, false), rowsLeft_)) {
        // As where a run's stroke grows too costly while its records come.
        rowsLeft_ = 0;
        workLeft_ = 0;
    }
    return run.end;
}

void Player::flushLines() {
    pendingRows_ = 0;
    run_.reset();
    if (measuredLines_.elementCount() > 0) {
        const LineExtent lines = std::exchange(measuredLines_, LineExtent());
        bool fill = false, stroke = true;
        if (tracker_.active())
            tracker_.finish(record_, lines.elementCount(), gdi_.state.position, foundRuns_);
        if (admitOutput(std::uint64_t(lines.elementCount()), fill, stroke, nullptr))
            measureOutput(lines.boundingRect(), stroke);
    }
    if (pendingLines_.elementCount() == 0)
        return;
    QPainterPath lines;
    std::swap(lines, pendingLines_);
    outputPath(lines, false, true);
}

// ------------------------------------------------------------ clipping

void Player::intersectClip(const QPainterPath& device, bool exclude) {
    DcState& s = gdi_.state;
    if (exclude) {
        if (!s.clipped) {
            // Everything minus the rectangle: a big enough "everything".
            QPainterPath all;
            all.addRect(
                QRectF(-MaxCoordinate, -MaxCoordinate, 2 * MaxCoordinate, 2 * MaxCoordinate));
            s.clip = all;
        }
        s.clip = s.clip.subtracted(device);
    } else {
        s.clip = s.clipped ? s.clip.intersected(device) : device;
    }
    s.clipped = true;
    limitClip();
}

void Player::limitClip() {
    DcState& s = gdi_.state;
    spend(std::uint64_t(s.clip.elementCount()));
    if (s.clip.elementCount() > MaxClipElements) {
        // Boolean operations on long paths are slow; keep the outline's box.
        const QRectF box = s.clip.boundingRect();
        s.clip = QPainterPath();
        s.clip.addRect(box);
    }
}

void Player::setClip(const QPainterPath& device, int mode) {
    DcState& s = gdi_.state;
    enum { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
    switch (mode) {
    case RGN_AND:
        intersectClip(device, false);
        return;
    case RGN_DIFF:
        intersectClip(device, true);
        return;
    case RGN_OR:
        if (s.clipped)
            s.clip = s.clip.united(device);
        break;
    case RGN_XOR:
        if (s.clipped)
            s.clip = s.clip.united(device).subtracted(s.clip.intersected(device));
        break;
    case RGN_COPY:
        s.clip = device;
        s.clipped = true;
        break;
    default:
        return;
    }
    limitClip();
}

// ------------------------------------------------------------ bitmaps

void Player::fillDeviceRect(const QRectF& logical, const QColor& color) {
    QPainterPath p;
    p.addRect(logical.normalized());
    const QTransform t = gdi_.logicalToDevice();
    if (!finite(t))
        return;
    const QBrush brush(color);
    const int rop2 = gdi_.state.rop2;
    gdi_.state.rop2 = R2_COPYPEN;
    const Pen pen = gdi_.state.pen;
    gdi_.state.pen.style = PS_NULL;
    outputPath(t.map(p), true, false, &brush);
    gdi_.state.pen = pen;
    gdi_.state.rop2 = rop2;
}

Player::RecordBitmap Player::recordBitmap(const ByteReader& info, const ByteReader& bits,
                                          bool paletteIndices) {
    if (!painter_)
        return {QImage(), dibSize(info, bits, pixelsLeft_)};
    QImage decoded = decodeDib(info, bits, paletteIndices, pixelsLeft_);
    const QSize size = decoded.size();
    return {std::move(decoded), size};
}

void Player::image(const RecordBitmap& source, const QRectF& sourceRect, const QRectF& destLogical,
                   std::uint32_t rop) {
    if (source.size.isEmpty() || sourceRect.width() == 0 || sourceRect.height() == 0)
        return;
    const QTransform t = gdi_.logicalToDevice();
    if (!finite(t) || !spend(WorkPerOutput))
        return;
    // Source pixels onto the destination rectangle, mirrored where its
    // extents are negative.
    const QTransform toLogical(
        destLogical.width() / sourceRect.width(), 0, 0, destLogical.height() / sourceRect.height(),
        destLogical.left() - sourceRect.left() * destLogical.width() / sourceRect.width(),
        destLogical.top() - sourceRect.top() * destLogical.height() / sourceRect.height());
    const QTransform toDevice = toLogical * t;
    if (!finite(toDevice))
        return;
    if (!painter_) {
        QRectF r = toDevice.mapRect(sourceRect);
        if (gdi_.state.clipped)
            r &= gdi_.state.clip.boundingRect();
        if (sane(r))
            account(r);
        return;
    }
    const QTransform toTarget = toDevice * deviceToTarget_;
    if (!sane(toTarget.mapRect(sourceRect)))
        return;
    applyClip();
    painter_->save();
    // The masking raster operations as blend modes that leave the source
    // alone where nothing has been drawn yet (GDI would combine it with the
    // white page) and act like the operation on black and white masks.
    switch (rop) {
    case 0x008800C6: // SRCAND
        painter_->setCompositionMode(QPainter::CompositionMode_Multiply);
        break;
    case 0x00EE0086: // SRCPAINT
        painter_->setCompositionMode(QPainter::CompositionMode_Screen);
        break;
    case 0x00660046: // SRCINVERT
        painter_->setCompositionMode(QPainter::CompositionMode_Difference);
        break;
    default:
        break;
    }
    painter_->setTransform(toTarget, true);
    painter_->drawImage(sourceRect, source.image, sourceRect);
    painter_->restore();
}

} // namespace duovak::metafile
