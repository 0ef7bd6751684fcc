/*
 * Gathers a box for every 256 records of a line run while a metafile is measured, and at draw time
 * reads the same records again and strokes their lines part by part. The tracker expects start,
 * then line and record as the records go by, then finish, which hands the run over and resets the
 * tracker. Both halves cut parts at the same record counts, so after each part a draw can ask
 * whether the box of everything left can still change a pixel.
 */
#include "pictures/metafile/line_run.h"

#include "pictures/metafile/hairline_lines.h"
#include "pictures/metafile/record_types.h"

#include <QPainterPath>
#include <utility>

namespace duovak::metafile {

using namespace gdi;

void LineRunTracker::start(std::uint64_t offset) {
    drop();
    active_ = true;
    run_.start = offset;
}

void LineRunTracker::line(QPointF a, QPointF b) {
    // A line goes on from the last one's end, which the box holds already,
    // but after a move.
    if (part_.empty || a != last_)
        part_.include(a);
    part_.include(b);
    last_ = b;
    ++run_.lines;
}

void LineRunTracker::record() {
    if (++run_.records % LineRunPart == 0) {
        parts_.push_back(part_);
        // The next part's first line may go on from the last one's end.
        part_ = PointBox();
        // Before the first line last_ holds no line's end, and including it would stretch the box
        // to a point where nothing is drawn.
        if (run_.lines > 0)
            part_.include(last_);
    }
}

void LineRunTracker::finish(std::uint64_t end, int elements, QPointF position, LineRuns& runs) {
    if (run_.records > LineRunPart) {
        parts_.push_back(part_);
        run_.end = end;
        run_.elements = elements;
        run_.position = position;
        // From the last part back, each part's box with all after it.
        run_.rest.resize(parts_.size());
        // With 600 records there are three boxes: the second takes in the third, then the first
        // takes in both, so rest[0] covers the whole run and serves as its device box.
        for (size_t i = parts_.size(); i-- > 0;) {
            if (i + 1 < parts_.size())
                parts_[i].include(parts_[i + 1]);
            run_.rest[i] = parts_[i].rect();
        }
        run_.device = run_.rest.front();
        runs.push_back(std::move(run_));
    }
    drop();
}

QRectF targetBox(const QRectF& device, const QTransform& toTarget) {
    return toTarget.mapRect(device).adjusted(-1, -1, 1, 1);
}

bool drawLineRun(const LineRunSource& source, const LineRun& run, HairlineParts& parts,
                 const QRectF& targetRect, double rowCost, double& rowsLeft) {
    const ByteReader& file = source.file;
    QPainterPath part;
    QPointF from = source.from;
    std::uint64_t offset = run.start;
    for (std::uint64_t records = 0; records < run.records;) {
        // Measuring read these records already: each holds its point.
        if (!file.has(offset, source.emf ? 8 : 6))
            return false;
        std::uint64_t size;
        bool line;
        QPointF p;
        if (source.emf) {
            size = file.u32(offset + 4);
            line = file.u32(offset) == EMR_LINETO;
            if (size < 16 || !file.has(offset, size))
                return false;
            p = QPointF(file.i32(offset + 8), file.i32(offset + 12));
        } else {
            // A WMF record gives its size in 16-bit words and stores y before x; ten bytes are the
            // least that hold both.
            size = std::uint64_t(file.u32(offset)) * 2;
            line = file.u16(offset + 4) == META_LINETO;
            if (size < 10 || !file.has(offset, size))
                return false;
            p = QPointF(file.i16(offset + 8), file.i16(offset + 6));
        }
        offset += size;
        if (line) {
            const QPointF a = source.toDevice.map(from), b = source.toDevice.map(p);
            const QPointF ta = source.toTarget.map(a), tb = source.toTarget.map(b);
            if (parts.changes(ta, tb)) {
                const double rows = rowCost * rowsSpanned(ta.y(), tb.y(), targetRect);
                if (rows > rowsLeft) {
                    parts.draw(source.toTarget.map(part));
                    return false;
                }
                rowsLeft -= rows;
                // A line left out breaks the chain, so the next one kept needs a move to its own
                // start.
                if (part.elementCount() == 0 || part.currentPosition() != a)
                    part.moveTo(a);
                part.lineTo(b);
            }
        }
        // Moves and lines left out advance the position too, or the next line would start from the
        // wrong point.
        from = p;
        if (++records % LineRunPart == 0) {
            parts.draw(source.toTarget.map(part));
            part.clear();
            if (records < run.records &&
                parts.settled(targetBox(run.rest[size_t(records / LineRunPart)], source.toTarget)))
                return true;
        }
    }
    if (part.elementCount() > 0)
        parts.draw(source.toTarget.map(part));
    return true;
}

} // namespace duovak::metafile
