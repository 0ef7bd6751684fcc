#include "pictures/metafile/one_pass_fill.h"

#include "pictures/metafile/coverage_fill.h"

#include <QImage>
#include <QPaintEngine>
#include <algorithm>
#include <cstring>

namespace duovak::metafile {

namespace {

// Qt's antialiasing rasteriser keeps the cells an outline covers in a pool of
// 8 KB, room for a few rows of a cell-sized target crossed by many lines.
// Where the outline needs more it splits the target into bands of rows, down
// to bands of one row, and walks every edge of the outline again for each
// band the edge reaches; only a single row that alone overflows the pool makes
// it double the pool and start again. A comb of teeth, one cell each, in the
// first row of a copy of the target widened to its right makes that row: the
// pool grows until it holds the comb, and the outline is walked in one or a
// few bands. The comb lies right of the target, so no pixel of the target
// depends on it (coverage adds up from the left), and a clip keeps it from
// being drawn.
constexpr int MaxTeeth = 20000;           // the grown pool stays within Qt's 1 MB
constexpr qsizetype MaxScratch = 1 << 24; // bytes of the widened copy
// An outline drawn near a target this large, or cut to its reach, lies
// within the coordinates our sums of coverage take as they are.
constexpr int MaxCoverageSide = 2000;

QPainterPath comb(int left, int teeth) {
    QPainterPath p;
    // Right to left, so each tooth's cell goes to the front of its row's
    // list, which the rasteriser keeps sorted by column.
    p.moveTo(left + teeth, 0.9);
    for (int i = teeth - 1; i >= 0; --i) {
        p.lineTo(left + i + 0.5, 0.1);
        p.lineTo(left + i, 0.9);
    }
    p.closeSubpath();
    return p;
}

} // namespace

bool canFillInOnePass(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster ||
        !painter.testRenderHint(QPainter::Antialiasing) || !painter.transform().isIdentity())
        return false;
    // Whole bytes a pixel and no colour table, so its rows copy as they are.
    const auto* image = static_cast<const QImage*>(device);
    return image->depth() >= 8 && image->depth() % 8 == 0 && image->colorCount() == 0;
}

bool fillsByCoverage(const QPainter& painter, const QBrush& brush) {
    if (!canFillInOnePass(painter) || brush.style() != Qt::SolidPattern ||
        brush.color().alpha() != 255 || painter.hasClipping() || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto* image = static_cast<const QImage*>(painter.device());
    return (image->format() == QImage::Format_ARGB32_Premultiplied ||
            image->format() == QImage::Format_RGB32) &&
           qsizetype(image->width() + 1) * image->height() <= MaxCoverageCells &&
           image->width() <= MaxCoverageSide && image->height() <= MaxCoverageSide;
}

void fillInOnePass(QPainter& painter, QPainterPath&& taken, const QBrush& brush) {
    // A long outline takes megabytes: the caller's is let go of here.
    QPainterPath area;
    area.swap(taken);
    if (!canFillInOnePass(painter)) {
        painter.fillPath(area, brush);
        return;
    }
    auto* target = static_cast<QImage*>(painter.device());
    // An opaque colour, drawn over what is there without a clip: our own
    // sums of coverage, which cost what the outline crosses.
    if (fillsByCoverage(painter, brush) && fillByCoverage(*target, area, brush.color().rgba()))
        return;
    const int width = target->width(), height = target->height();
    if (width <= 0 || height <= 0)
        return;
    // Enough teeth for the pool to hold every cell of the target at once,
    // within what the pool and the copy may take.
    const qsizetype pixelBytes = qsizetype(target->depth() / 8);
    const qsizetype cells = qsizetype(height) * (width + 2);
    const qsizetype roomy = MaxScratch / (qsizetype(height) * pixelBytes) - width - 4;
    const int teeth = int(std::min({cells, qsizetype(MaxTeeth), roomy}));
    QImage scratch;
    if (teeth > 0)
        scratch = QImage(width + teeth + 4, height, target->format());
    if (scratch.isNull()) {
        painter.fillPath(area, brush);
        return;
    }
    const qsizetype used = qsizetype(width) * pixelBytes;
    // The target's pixels as drawn so far, for the fill to blend with.
    for (int y = 0; y < height; ++y)
        std::memcpy(scratch.scanLine(y), target->constScanLine(y), size_t(used));
    {
        QPainter p(&scratch);
        p.setRenderHints(painter.renderHints());
        p.setCompositionMode(painter.compositionMode());
        p.setOpacity(painter.opacity());
        p.setBrushOrigin(painter.brushOrigin());
        p.setClipRect(QRect(0, 0, width, height));
        if (painter.hasClipping())
            p.setClipPath(painter.clipPath(), Qt::IntersectClip);
        QPainterPath all = comb(width + 2, teeth);
        all.reserve(all.elementCount() + area.elementCount());
        all.addPath(area);
        all.setFillRule(area.fillRule());
        area = QPainterPath();
        p.fillPath(all, brush);
    }
    // The painter still paints the target: its pixels are written in place.
    for (int y = 0; y < height; ++y)
        std::memcpy(const_cast<uchar*>(target->constScanLine(y)), scratch.constScanLine(y),
                    size_t(used));
}

} // namespace duovak::metafile
