#include "pictures/metafile/hairline_lines.h"

#include "pictures/metafile/fuzzing_coverage.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace duovak::metafile {

namespace {

// Lines drawn between two looks at the pixels: a look reads the tiles that
// did not hold the pen's colour yet, far less than a part's lines cost.
constexpr int PartLines = 256;

// How far from a hairline its pixels lie: its antialiasing covers the pixel
// on either side of the line and the pixels its ends lie in, all within two
// pixels of it; one more for good measure.
constexpr int HairlineReach = 3;

// The side of the tiles whose pixels are looked at together, and how many
// tiles still open a line is tested against before it is drawn: beyond
// that it is drawn without a test.
constexpr int Tile = 8;
constexpr size_t MaxTilesTested = 32;
// On a larger image than this many tiles, looking at the tiles after each
// part could cost more than drawing the part: lines are drawn without.
constexpr qint64 MaxTiles = 4096;

// Whether the segment from `a` to `b` meets `box`: their boxes overlap, and
// the corners of the box do not all lie on one side of the segment's line.
DUOVAK_NO_FUZZING_COVERAGE bool segmentMeets(QPointF a, QPointF b, const QRectF& box) {
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
        std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return false;
    const QPointF d = b - a;
    auto side = [&](QPointF c) {
        const double cross = d.x() * (c.y() - a.y()) - d.y() * (c.x() - a.x());
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    const int sides[] = {side(box.topLeft()), side(box.topRight()), side(box.bottomLeft()),
                         side(box.bottomRight())};
    return !(std::all_of(std::begin(sides), std::end(sides), [](int s) { return s > 0; }) ||
             std::all_of(std::begin(sides), std::end(sides), [](int s) { return s < 0; }));
}

// The pixel that a hairline of `pen` leaves on the painter's image where it
// covers the pixel wholly, if covering it partly keeps it too; none where
// that is not certain. Qt's raster engine blends an opaque colour c over a
// pixel d covered by a as c·a/255 + d·(255 − a)/255, channel by channel, its
// terms rounded apart or together: with d = c that is c again where c is 0 or
// 255, since 255·a/255 is a whatever the rounding, while a channel in between
// can move by one.
std::optional<QRgb> keptPixel(const QPainter& painter, const QPen& pen) {
    const QPaintDevice* device = painter.device();
    const QPaintEngine* engine = painter.paintEngine();
    if (!device || device->devType() != QInternal::Image || !engine ||
        engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32)
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || pen.widthF() < 1 || pen.brush().style() != Qt::SolidPattern)
        return std::nullopt;
    const QRgb color = pen.color().rgba();
    auto kept = [](int channel) { return channel == 0 || channel == 255; };
    if (qAlpha(color) != 255 || !kept(qRed(color)) || !kept(qGreen(color)) || !kept(qBlue(color)))
        return std::nullopt;
    return color;
}

// For each part's end, the box of the points from the part's last one to
// the end of the path: it holds every line still to be drawn.
DUOVAK_NO_FUZZING_COVERAGE std::vector<QRectF> restBoxes(const QPainterPath& lines) {
    const int count = lines.elementCount();
    std::vector<QRectF> rest(size_t(count / PartLines) + 1);
    constexpr double inf = std::numeric_limits<double>::infinity();
    double left = inf, top = inf, right = -inf, bottom = -inf;
    for (int i = count - 1; i >= 0; --i) {
        const QPainterPath::Element& e = lines.elementAt(i);
        left = std::min(left, e.x);
        right = std::max(right, e.x);
        top = std::min(top, e.y);
        bottom = std::max(bottom, e.y);
        if ((i + 1) % PartLines == 0)
            rest[size_t((i + 1) / PartLines)] = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return rest;
}

} // namespace

double rowsSpanned(double from, double to, const QRectF& target) {
    return std::abs(std::clamp(to, target.top(), target.bottom()) -
                    std::clamp(from, target.top(), target.bottom())) +
           1;
}

bool drawsHairline(const QPainter& painter, const QPen& pen) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster &&
           painter.testRenderHint(QPainter::Antialiasing) &&
           painter.deviceTransform().isIdentity() && pen.style() == Qt::SolidLine &&
           pen.widthF() <= 1 && pen.capStyle() == Qt::FlatCap;
}

HairlineParts::HairlineParts(QPainter& painter, const QPen& pen)
    : painter_(painter), pen_(pen), kept_(keptPixel(painter, pen)) {
    if (!kept_)
        return;
    image_ = static_cast<const QImage*>(painter.device());
    QRect reachable = image_->rect();
    if (painter.hasClipping())
        reachable &= painter.clipBoundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (qint64(reachable.width() / Tile + 1) * (reachable.height() / Tile + 1) > MaxTiles) {
        kept_.reset();
        return;
    }
    for (int y = reachable.top(); y <= reachable.bottom(); y += Tile)
        for (int x = reachable.left(); x <= reachable.right(); x += Tile)
            open_.push_back(QRect(x, y, Tile, Tile) & reachable);
}

void HairlineParts::draw(const QPainterPath& part) {
    painter_.strokePath(part, pen_);
    if (kept_)
        open_.erase(
            std::remove_if(open_.begin(), open_.end(), [&](QRect tile) { return holds(tile); }),
            open_.end());
}

DUOVAK_NO_FUZZING_COVERAGE bool HairlineParts::holds(QRect tile) const {
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
        for (int x = tile.left(); x <= tile.right(); ++x)
            if (row[x] != *kept_)
                return false;
    }
    return true;
}

DUOVAK_NO_FUZZING_COVERAGE bool HairlineParts::changes(QPointF a, QPointF b) const {
    if (!kept_ || open_.size() > MaxTilesTested)
        return true;
    return std::any_of(open_.begin(), open_.end(), [&](QRect tile) {
        return segmentMeets(
            a, b,
            QRectF(tile).adjusted(-HairlineReach, -HairlineReach, HairlineReach, HairlineReach));
    });
}

DUOVAK_NO_FUZZING_COVERAGE bool HairlineParts::settled(const QRectF& rest) const {
    if (!kept_)
        return false;
    const QRectF around =
        rest.adjusted(-HairlineReach, -HairlineReach, HairlineReach, HairlineReach);
    return std::none_of(open_.begin(), open_.end(),
                        [&](QRect tile) { return around.intersects(QRectF(tile)); });
}

bool strokeHairlines(QPainter& painter, const QPainterPath& lines, const QPen& pen,
                     const QRectF& target, double rowCost, double& rowsLeft) {
    const int count = lines.elementCount();
    HairlineParts parts(painter, pen);
    const std::vector<QRectF> rest = restBoxes(lines);
    QPainterPath part;
    for (int start = 0; start < count;) {
        const int end = std::min(count, start + PartLines);
        part.clear();
        for (int i = std::max(start, 1); i < end; ++i) {
            const QPointF a = lines.elementAt(i - 1), b = lines.elementAt(i);
            if (!lines.elementAt(i).isLineTo() || !parts.changes(a, b))
                continue;
            const double rows = rowCost * rowsSpanned(a.y(), b.y(), target);
            if (rows > rowsLeft) {
                parts.draw(part);
                return false;
            }
            rowsLeft -= rows;
            if (part.elementCount() == 0 || part.currentPosition() != a)
                part.moveTo(a);
            part.lineTo(b);
        }
        parts.draw(part);
        start = end;
        if (start < count && parts.settled(rest[size_t(start / PartLines)]))
            return true;
    }
    return true;
}

} // namespace duovak::metafile
