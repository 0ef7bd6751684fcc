// The EMF records that clip art uses. Offsets are from the record's start
// (type at 0, size at 4). Records the player does not draw are skipped.
#include "pictures/metafile/metafile_dib.h"
#include "pictures/metafile/metafile_limits.h"
#include "pictures/metafile/metafile_player.h"

#include <cmath>

namespace duovak::metafile {

namespace {

// Edges are kept in the order stored, so a record whose right edge is less than its left gives a
// negative width. Callers that need ordered edges call normalized() on the result.
QRectF box(const ByteReader& r, std::uint64_t o) {
    const double l = r.i32(o), t = r.i32(o + 4), rt = r.i32(o + 8), b = r.i32(o + 12);
    return QRectF(QPointF(l, t), QPointF(rt, b));
}

QPointF point(const ByteReader& r, std::uint64_t o) {
    return QPointF(r.i32(o), r.i32(o + 4));
}

} // namespace

// A group returns true when the type belongs to it, even if the record then drew nothing, and the
// search ends there. False means the group has read nothing from the record, so the next one can
// try it.
void Player::emfRecord(std::uint32_t type, const ByteReader& r) {
    using Group = bool (Player::*)(std::uint32_t, const ByteReader&);
    for (Group group : {&Player::emfShapes, &Player::emfTextAndBitmaps, &Player::emfPaths,
                        &Player::emfObjects, &Player::emfState, &Player::emfClipping})
        if ((this->*group)(type, r))
            return;
    // Anything else draws nothing: comments (EMF+ included), palettes,
    // colour management, escapes.
}

bool Player::emfShapes(std::uint32_t type, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (type) {
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO:
        emfPoly(type, r, false);
        break;
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        // The 16-bit types run in the same order as the 32-bit ones, a fixed distance higher, so
        // one subtraction gives the type emfPoly compares with: EMR_POLYGON16, 86, becomes
        // EMR_POLYGON, 3. The last argument alone then tells how wide the points are.
        emfPoly(type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), r, true);
        break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
        emfPolyPoly(type, r, false);
        break;
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16:
        emfPolyPoly(type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER), r, true);
        break;
    case EMR_ELLIPSE:
        ellipse(box(r, 8));
        break;
    case EMR_RECTANGLE:
        rectangle(box(r, 8), false, {});
        break;
    case EMR_ROUNDRECT:
        rectangle(box(r, 8), true, QSizeF(r.i32(24), r.i32(28)));
        break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE:
    case EMR_ARCTO:
        arc(box(r, 8), point(r, 24), point(r, 32),
            type == EMR_ARC     ? ArcKind::Arc
            : type == EMR_CHORD ? ArcKind::Chord
            : type == EMR_PIE   ? ArcKind::Pie
                                : ArcKind::ArcTo);
        break;
    case EMR_ANGLEARC: {
        const QPointF c = point(r, 8);
        const double radius = r.u32(16);
        const double start = r.f32(20), sweep = r.f32(24);
        // The angles are raw floats from the file, and a NaN would pass through the clamp below
        // unchanged and reach the path.
        if (!std::isfinite(start) || !std::isfinite(sweep))
            break;
        // Starting at the current position makes arcTo add a straight line from there to where the
        // arc begins.
        QPainterPath p(s.position);
        const QRectF circle(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        p.arcTo(circle, start, std::clamp(double(sweep), -3600.0, 3600.0));
        // Kept in logical units, as emfPoly reads it back when a later ...TO record starts from
        // here.
        s.position = p.currentPosition();
        shape(p, false, true);
        break;
    }
    case EMR_MOVETOEX:
        moveTo(point(r, 8));
        break;
    case EMR_LINETO:
        lineTo(point(r, 8));
        break;
    case EMR_SETPIXELV: {
        const QPointF p = point(r, 8);
        fillDeviceRect(QRectF(p, QSizeF(1, 1)), colorFromRef(r.u32(16)));
        break;
    }
    default:
        return false;
    }
    return true;
}

// Builds one path from the record's points. The ...TO types, while a path bracket is open, add to
// path_ here, so that the open figure carries on; everything else goes to shape.
void Player::emfPoly(std::uint32_t type, const ByteReader& r, bool small) {
    const std::uint64_t count = r.u32(24);
    const std::uint64_t each = small ? 4 : 8;
    r.need(28, count * each); // 64-bit: a count cannot wrap around the record size
    // The array has been checked against the record by now, and a count that spend refuses leaves
    // both the drawing and the current position as they were.
    if (count == 0 || !spend(count))
        return;
    auto at = [&](std::uint64_t i) {
        const std::uint64_t o = 28 + i * each;
        return small ? QPointF(r.i16(o), r.i16(o + 2)) : QPointF(r.i32(o), r.i32(o + 4));
    };
    const bool continues =
        type == EMR_POLYBEZIERTO || type == EMR_POLYLINETO; // ...TO: from the current position
    const bool bezier = type == EMR_POLYBEZIER || type == EMR_POLYBEZIERTO;
    QPainterPath p;
    std::uint64_t i = 0;
    // The points of a ...TO record are all targets, so i stays 0. Otherwise point 0 is the start
    // of the figure and drawing goes on from point 1.
    if (continues) {
        p.moveTo(gdi_.state.position);
    } else {
        p.moveTo(at(0));
        i = 1;
    }
    if (bezier) {
        // Each curve takes two control points and an end point; points left over are dropped. With
        // 6 points in an EMR_POLYBEZIER, one curve uses 1 to 3, and 4 and 5 are ignored, since 4 +
        // 3 is more than 6.
        for (; i + 3 <= count; i += 3)
            p.cubicTo(at(i), at(i + 1), at(i + 2));
    } else {
        for (; i < count; ++i)
            p.lineTo(at(i));
    }
    if (continues) {
        gdi_.state.position = p.currentPosition();
        if (inPath_) {
            // path_ holds device coordinates, so points are mapped with the transform in force
            // now; a later change of transform must not move what is already in the path.
            const QTransform t = gdi_.logicalToDevice();
            // Only an empty path needs the starting point. Otherwise the new segments join on from
            // the last point in path_, which is why the loop below begins at element 1 and leaves
            // out p's own start.
            if (path_.elementCount() == 0)
                path_.moveTo(t.map(p.elementAt(0)));
            for (int k = 1; k < p.elementCount(); ++k) {
                const auto& e = p.elementAt(k);
                if (e.isLineTo())
                    path_.lineTo(t.map(QPointF(e)));
                else if (e.type == QPainterPath::CurveToElement && k + 2 < p.elementCount()) {
                    path_.cubicTo(t.map(QPointF(e)), t.map(QPointF(p.elementAt(k + 1))),
                                  t.map(QPointF(p.elementAt(k + 2))));
                    // A cubic fills three elements, the first typed CurveToElement and two data
                    // elements after it. With the loop's own step this moves past all three.
                    k += 2;
                }
            }
            return;
        }
    } else if (type == EMR_POLYGON) {
        p.closeSubpath();
    }
    shape(p, type == EMR_POLYGON, true);
}

// The record holds an array of point counts, one for each polygon, then the points of all polygons
// in one run. With 2 polygons the counts take bytes 32 to 39 and the points start at 40.
void Player::emfPolyPoly(std::uint32_t type, const ByteReader& r, bool small) {
    const std::uint64_t polys = r.u32(24);
    const std::uint64_t count = r.u32(28);
    const std::uint64_t each = small ? 4 : 8;
    r.need(32, polys * 4);
    const std::uint64_t pointsAt = 32 + polys * 4;
    r.need(pointsAt, count * each);
    // Polygons are charged as well as points, because a record may list a great many polygons of
    // no points and the loop below still visits each.
    if (!spend(polys + count))
        return;
    QPainterPath p;
    std::uint64_t next = 0;
    for (std::uint64_t k = 0; k < polys; ++k) {
        const std::uint64_t n = r.u32(32 + k * 4);
        // Written as a subtraction because next never passes count, so it cannot wrap. With 10
        // points and 6 used, a polygon of 5 is more than the 4 left, and the record is given up
        // before any of it is drawn.
        if (n > count - next)
            throw BadRecord{};
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint64_t o = pointsAt + (next + i) * each;
            const QPointF q =
                small ? QPointF(r.i16(o), r.i16(o + 2)) : QPointF(r.i32(o), r.i32(o + 4));
            if (i == 0)
                p.moveTo(q);
            else
                p.lineTo(q);
        }
        // An empty polygon has added no point, so it has no subpath of its own to close.
        if (type == EMR_POLYPOLYGON && n > 0)
            p.closeSubpath();
        next += n;
    }
    // All polygons go out as one path: drawn one by one, an inner outline would be filled over
    // instead of being able to leave a hole.
    shape(p, type == EMR_POLYPOLYGON, true);
}

bool Player::emfTextAndBitmaps(std::uint32_t type, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (type) {
    case EMR_SMALLTEXTOUT:
        emfSmallText(r);
        break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW:
        emfText(r, type == EMR_EXTTEXTOUTW);
        break;
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        emfBlt(type, r);
        break;
    case EMR_STRETCHDIBITS:
        emfStretchDIBits(r);
        break;
    case EMR_GRADIENTFILL:
        emfGradient(r);
        break;
    case EMR_FILLRGN:
    case EMR_PAINTRGN: {
        // EMR_FILLRGN has a brush index at 28, which pushes its region data four bytes further on
        // than in EMR_PAINTRGN.
        const std::uint64_t dataAt = type == EMR_FILLRGN ? 32 : 28;
        const std::uint64_t size = r.u32(24);
        // Offsets into the region count from its own start: the number of rectangles at 8, and the
        // rectangles, 16 bytes each, from 32.
        const ByteReader rgn = r.sub(dataAt, size);
        const std::uint32_t count = rgn.u32(8);
        rgn.need(32, std::uint64_t(count) * 16);
        if (!spend(count))
            break;
        QPainterPath p;
        for (std::uint32_t i = 0; i < count; ++i)
            p.addRect(box(rgn, 32 + std::uint64_t(i) * 16));
        // select changes the drawing state itself, so the current brush is copied first and put
        // back after the fill. EMR_PAINTRGN fills with the brush already selected.
        const Brush brush = s.brush;
        if (type == EMR_FILLRGN)
            gdi_.select(r.u32(28));
        const Pen pen = s.pen;
        s.pen.style = PS_NULL;
        outputPath(p, true, false);
        s.pen = pen;
        s.brush = brush;
        break;
    }
    default:
        return false;
    }
    return true;
}

void Player::emfText(const ByteReader& r, bool wide) {
    // EMRTEXT at 36: reference, count, string offset, options, rectangle, dx offset.
    const QPointF at = point(r, 36);
    const std::uint64_t count = r.u32(44);
    const std::uint64_t stringAt = r.u32(48);
    const unsigned options = r.u32(52);
    const QRectF rect = box(r, 56);
    const std::uint64_t dxAt = r.u32(72);
    // A text record without characters can still paint its background rectangle. This comes before
    // the string offset is checked, as that offset means nothing here.
    if (count == 0) {
        if (options & ETO_OPAQUE)
            text(at, {}, {}, options, &rect);
        return;
    }
    const std::uint64_t bytes = count * (wide ? 2 : 1);
    r.need(stringAt, bytes);
    if (!spend(count))
        return;
    QString s;
    const uchar* chars = r.data() + stringAt;
    // The characters can be used in place only if the host has the file's byte order and the
    // address suits a QChar; otherwise they are copied one by one below. A string made by
    // fromRawData does not own its characters, so it must not outlive the record's data.
    if (wide && Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
        reinterpret_cast<std::uintptr_t>(chars) % alignof(QChar) == 0) {
        // The record's own characters, not a copy: a long run costs no
        // memory of its own.
        s = QString::fromRawData(reinterpret_cast<const QChar*>(chars), qsizetype(count));
    } else if (wide) {
        s.reserve(qsizetype(count));
        for (std::uint64_t i = 0; i < count; ++i)
            s += QChar(char16_t(r.u16(stringAt + i * 2)));
    } else {
        s = decodeAnsi(r.data() + stringAt, count, gdi_.state.font.charset);
    }
    std::vector<double> dx;
    // With ETO_PDY each entry is an x, y pair; the step of 8 picks out the x values and the y
    // values are not used.
    const std::uint64_t step = (options & ETO_PDY) ? 8 : 4; // x, y pairs
    // Spacing is optional: if the offset is 0 or the array does not fit in the record, dx stays
    // empty and the text is still drawn. A string that does not fit is treated more strictly, by
    // need above.
    if (dxAt && r.has(dxAt, count * step)) {
        dx.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i)
            dx.push_back(r.i32(dxAt + i * step));
    }
    if (options & ETO_GLYPH_INDEX) // no characters to draw
        return;
    text(at, s, dx, options, (options & ETO_RECT_USED) ? &rect : nullptr);
}

void Player::emfSmallText(const ByteReader& r) {
    const QPointF at = point(r, 8);
    const std::uint64_t count = r.u32(16);
    const unsigned options = r.u32(20);
    // The fixed fields end at 36. A rectangle, when there is one, takes the next 16 bytes, so the
    // characters start at 52 with it and at 36 without.
    std::uint64_t o = 36;
    QRectF rect;
    if (!(options & ETO_NO_RECT)) {
        rect = box(r, o);
        o += 16;
    }
    const bool small = options & ETO_SMALL_CHARS;
    r.need(o, count * (small ? 1 : 2));
    if (!spend(count) || (options & ETO_GLYPH_INDEX))
        return;
    QString s;
    // An 8-bit character becomes the QChar of the same number, 0xE9 giving U+00E9. The font's
    // charset plays no part, unlike the 8-bit strings of emfText.
    for (std::uint64_t i = 0; i < count; ++i)
        s += small ? QChar(char16_t(r.u8(o + i))) : QChar(char16_t(r.u16(o + i * 2)));
    // The rectangle is passed on only if an option uses it and the record holds one; otherwise
    // rect was never read and is still empty.
    text(at, s, {}, options,
         (options & ETO_RECT_USED) && !(options & ETO_NO_RECT) ? &rect : nullptr);
}

void Player::emfBlt(std::uint32_t type, const ByteReader& r) {
    const double x = r.i32(24), y = r.i32(28), cx = r.i32(32), cy = r.i32(36);
    const std::uint32_t rop = r.u32(40);
    const QRectF dest(x, y, cx, cy);
    const std::uint64_t infoAt = r.u32(84), infoSize = r.u32(88);
    const std::uint64_t bitsAt = r.u32(92), bitsSize = r.u32(96);
    if (infoSize == 0 || bitsSize == 0) {
        // No source: a pattern or constant fill.
        if (rop == 0x00000042)
            fillDeviceRect(dest, Qt::black);
        else if (rop == 0x00FF0062)
            fillDeviceRect(dest, Qt::white);
        else if (rop == 0x00F00021 && gdi_.state.brush.style != BS_NULL) {
            // The fill goes through shape, which works from the state, so the pen is set to
            // PS_NULL for the call to keep an outline off the rectangle and is put back
            // afterwards. The rectangle is normalised because cx and cy may be negative.
            QPainterPath p;
            p.addRect(dest.normalized());
            const Pen pen = gdi_.state.pen;
            gdi_.state.pen.style = PS_NULL;
            shape(p, true, false);
            gdi_.state.pen = pen;
        }
        return;
    }
    const RecordBitmap img =
        recordBitmap(r.sub(infoAt, infoSize), r.sub(bitsAt, bitsSize), r.u32(80) == 1);
    // EMR_BITBLT does not scale and has no source size of its own, so the destination's size
    // serves for both. Only EMR_STRETCHBLT has the two further fields at 100 and 104, and reading
    // them for the other type would go beyond its fixed part.
    double sw = cx, sh = cy;
    if (type == EMR_STRETCHBLT) {
        sw = r.i32(100);
        sh = r.i32(104);
    }
    image(img, QRectF(r.i32(44), r.i32(48), sw, sh), dest, rop);
}

void Player::emfStretchDIBits(const ByteReader& r) {
    const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    const QRectF source(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    const std::uint64_t infoAt = r.u32(48), infoSize = r.u32(52);
    const std::uint64_t bitsAt = r.u32(56), bitsSize = r.u32(60);
    if (infoSize == 0 || bitsSize == 0)
        return;
    const RecordBitmap img =
        recordBitmap(r.sub(infoAt, infoSize), r.sub(bitsAt, bitsSize), r.u32(64) == 1);
    // The flip below needs the bitmap's height, so a bitmap without a size ends here.
    if (img.size.isEmpty())
        return;
    // Source rectangles count rows from the bottom of a bottom-up DIB.
    QRectF src = source;
    // In a bitmap 100 rows high, a source 20 high starting at row 10 from the bottom gets its top
    // at 100 - 10 - 20 = 70 from the top.
    src.moveTop(img.size.height() - source.top() - source.height());
    image(img, src, dest, r.u32(68));
}

void Player::emfGradient(const ByteReader& r) {
    const std::uint64_t vertices = r.u32(24), shapes = r.u32(28), mode = r.u32(32);
    r.need(36, vertices * 16);
    const std::uint64_t shapesAt = 36 + vertices * 16;
    // Mode 2 lists triangles as three vertex indices of 4 bytes; the other modes list rectangles
    // as two.
    const std::uint64_t each = mode == 2 ? 12 : 8;
    r.need(shapesAt, shapes * each);
    if (!spend(vertices + shapes))
        return;
    // Indices come from the file and may point past the vertex array. False then makes the loop
    // skip that one shape and go on with the rest.
    auto vertex = [&](std::uint64_t i, QPointF& p, QColor& c) {
        if (i >= vertices)
            return false;
        const std::uint64_t o = 36 + i * 16;
        p = point(r, o);
        // Colour channels are 16 bits wide with the value in the high byte, so 0xFF00 becomes 255.
        c = QColor(int(r.u16(o + 8) >> 8), int(r.u16(o + 10) >> 8), int(r.u16(o + 12) >> 8));
        return true;
    };
    const QTransform t = gdi_.logicalToDevice();
    for (std::uint64_t k = 0; k < shapes; ++k) {
        const std::uint64_t o = shapesAt + k * each;
        QPointF p0, p1, p2;
        QColor c0, c1, c2;
        if (!vertex(r.u32(o), p0, c0) || !vertex(r.u32(o + 4), p1, c1))
            continue;
        QPainterPath p;
        QBrush brush;
        if (mode == 2) {
            if (!vertex(r.u32(o + 8), p2, c2))
                continue;
            p.moveTo(p0);
            p.lineTo(p1);
            p.lineTo(p2);
            p.closeSubpath();
            // A triangle is filled with one flat colour, the mean of its corners: pure red, green
            // and blue corners give 85, 85, 85.
            brush = QColor((c0.red() + c1.red() + c2.red()) / 3,
                           (c0.green() + c1.green() + c2.green()) / 3,
                           (c0.blue() + c1.blue() + c2.blue()) / 3);
        } else {
            // Only the shape is normalised. The gradient's ends are taken from p0 and p1 as
            // stored, so each colour stays at its own vertex even if p1 lies left of or above p0.
            const QRectF rect = QRectF(p0, p1).normalized();
            p.addRect(rect);
            const QPointF d0 = deviceToTarget_.map(t.map(p0));
            // The second end shares one coordinate with p0, which makes the colour run straight
            // across or straight down. From (0, 0) to (100, 50), mode 0 ends the axis at (100, 0)
            // and other modes at (0, 50). Mapping comes after that choice, so the axis turns with
            // a rotated rectangle.
            const QPointF d1 = deviceToTarget_.map(
                t.map(mode == 0 ? QPointF(p1.x(), p0.y()) : QPointF(p0.x(), p1.y())));
            QLinearGradient g(d0, d1);
            g.setColorAt(0, c0);
            g.setColorAt(1, c1);
            brush = QBrush(g);
        }
        const Pen pen = gdi_.state.pen;
        gdi_.state.pen.style = PS_NULL;
        outputPath(t.map(p), true, false, &brush);
        gdi_.state.pen = pen;
    }
}

// EMR_BEGINPATH empties path_, drawing records fill it, and EMR_ENDPATH closes the bracket but
// keeps the path. The next fill, stroke or clip record uses it up and empties it, so a path serves
// once.
bool Player::emfPaths(std::uint32_t type, const ByteReader& r) {
    switch (type) {
    case EMR_BEGINPATH:
        inPath_ = true;
        path_ = QPainterPath();
        break;
    case EMR_ENDPATH:
        inPath_ = false;
        break;
    case EMR_CLOSEFIGURE:
        if (inPath_)
            path_.closeSubpath();
        break;
    case EMR_ABORTPATH:
        inPath_ = false;
        path_ = QPainterPath();
        break;
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
        // A path can be used only after its bracket is closed; inside an open one the record is
        // ignored and the path goes on growing.
        if (!inPath_) {
            outputPath(path_, type != EMR_STROKEPATH, type != EMR_FILLPATH);
            path_ = QPainterPath();
        }
        break;
    case EMR_FLATTENPATH:
    case EMR_WIDENPATH:
        break;
    case EMR_SELECTCLIPPATH:
        if (!inPath_) {
            setClip(path_, int(r.u32(8)));
            path_ = QPainterPath();
        }
        break;
    default:
        return false;
    }
    return true;
}

bool Player::emfObjects(std::uint32_t type, const ByteReader& r) {
    switch (type) {
    case EMR_SELECTOBJECT:
        gdi_.select(r.u32(8));
        break;
    case EMR_DELETEOBJECT:
        gdi_.deleteObject(r.u32(8));
        break;
    case EMR_CREATEPEN:
        gdi_.putObject(r.u32(8), makePen(int(r.u32(12)), r.i32(16), r.u32(24)));
        break;
    case EMR_EXTCREATEPEN: {
        const int style = int(r.u32(28));
        Pen p = makePen(style, r.u32(32), r.u32(40));
        // A pen without geometric bits gets width 0, as the stock pens have, whatever width the
        // record gives.
        if ((style & 0x000F0000) == 0) // cosmetic
            p.width = 0;
        // A pen that paints with a null brush leaves no mark, so it is stored as a null pen.
        if (r.u32(36) == BS_NULL)
            p.style = PS_NULL;
        gdi_.putObject(r.u32(8), p);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        Brush b;
        b.style = int(r.u32(12));
        b.color = colorFromRef(r.u32(16));
        b.hatch = int(r.u32(20));
        // This record carries no pattern, so a style that would need one falls back to a solid
        // brush in the record's colour.
        if (b.style != BS_SOLID && b.style != BS_NULL && b.style != BS_HATCHED)
            b.style = BS_SOLID;
        gdi_.putObject(r.u32(8), b);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        Brush b;
        b.style = BS_DIBPATTERNPT;
        b.color = Qt::black;
        const std::uint64_t infoAt = r.u32(16), infoSize = r.u32(20);
        const std::uint64_t bitsAt = r.u32(24), bitsSize = r.u32(28);
        b.pattern = decodeDib(r.sub(infoAt, infoSize), r.sub(bitsAt, bitsSize), r.u32(12) == 1,
                              pixelsLeft_);
        gdi_.putObject(r.u32(8), b);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        Font f;
        f.height = r.i32(12);
        f.width = r.i32(16);
        f.escapement = r.i32(20);
        f.weight = r.i32(28);
        f.italic = r.u8(32);
        f.underline = r.u8(33);
        f.strikeOut = r.u8(34);
        f.charset = int(r.u8(35));
        f.pitchAndFamily = int(r.u8(39));
        // The face name ends at a zero, after 32 units, or where the record ends, so a shortened
        // record still gives a font.
        for (std::uint64_t i = 0; i < 32 && r.has(40 + i * 2, 2); ++i) {
            const unsigned c = r.u16(40 + i * 2);
            if (!c)
                break;
            f.face += QChar(char16_t(c));
        }
        gdi_.putObject(r.u32(8), f);
        break;
    }
    case EMR_CREATEPALETTE:
        // The entry takes over its index from any earlier object. A later select of that index
        // then finds neither pen, brush nor font and changes nothing, instead of bringing back the
        // old object.
        gdi_.putObject(r.u32(8), Palette{});
        break;
    default:
        return false;
    }
    return true;
}

namespace {

QTransform xform(const ByteReader& r, std::uint64_t o) {
    return QTransform(r.f32(o), r.f32(o + 4), r.f32(o + 8), r.f32(o + 12), r.f32(o + 16),
                      r.f32(o + 20));
}

// The six floats may hold NaN or infinity, and a matrix that flattens the plane has no inverse;
// both are turned away before they can reach the world transform.
bool usable(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()) &&
           t.isInvertible();
}

} // namespace

bool Player::emfState(std::uint32_t type, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (type) {
    case EMR_SAVEDC:
        gdi_.save();
        break;
    case EMR_RESTOREDC:
        gdi_.restore(r.i32(8));
        break;
    case EMR_SETMAPMODE:
        // The range check matters beyond this case: pageTransform picks its scale from a table by
        // map mode.
        if (r.u32(8) >= MM_TEXT && r.u32(8) <= MM_ANISOTROPIC)
            s.mapMode = int(r.u32(8));
        break;
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX:
        // Both extents must be nonzero, or neither is taken: pageTransform divides by the
        // window's, and a zero viewport extent would flatten the drawing.
        if (r.i32(8) != 0 && r.i32(12) != 0)
            (type == EMR_SETWINDOWEXTEX ? s.windowExt : s.viewportExt) = point(r, 8);
        break;
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX:
        (type == EMR_SETWINDOWORGEX ? s.windowOrg : s.viewportOrg) = point(r, 8);
        break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        const double xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
        // A zero divisor cannot be used, and a zero multiplier would leave an extent of 0, which
        // the extent records above refuse too.
        if (xn == 0 || xd == 0 || yn == 0 || yd == 0)
            break;
        QPointF& ext = type == EMR_SCALEVIEWPORTEXTEX ? s.viewportExt : s.windowExt;
        ext = QPointF(ext.x() * xn / xd, ext.y() * yn / yd);
        break;
    }
    case EMR_SETWORLDTRANSFORM: {
        const QTransform t = xform(r, 8);
        if (usable(t))
            s.world = t;
        break;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform t = xform(r, 8);
        const std::uint32_t mode = r.u32(32);
        // A reset does not look at the matrix in the record, so it works even where that matrix is
        // unusable.
        if (mode == 1)
            s.world = QTransform();
        else if (usable(t)) {
            // In a Qt product the left factor acts first. With t doubling and the world moving by
            // 10, mode 2 takes x to 2x + 10 and mode 3 to 2x + 20.
            const QTransform w = mode == 2   ? t * s.world
                                 : mode == 3 ? s.world * t
                                 : mode == 4 ? t
                                             : s.world;
            // Two usable matrices can still multiply to an infinite or flat one, so the product is
            // tested again and the old transform kept if it fails.
            if (usable(w))
                s.world = w;
        }
        break;
    }
    default:
        // The value is read through a function, so a record of an unknown type, which may be too
        // short to hold one, is never read at offset 8.
        return setDcValue(s, type, [&] { return r.u32(8); });
    }
    return true;
}

void Player::emfClipRegion(const ByteReader& r) {
    const std::uint64_t size = r.u32(8);
    const int mode = int(r.u32(12));
    // Without region data only mode 5 has an effect, removing the clip; any other mode leaves it
    // as it is.
    if (size == 0) {
        if (mode == 5) { // RGN_COPY of nothing: no clipping
            gdi_.state.clipped = false;
            gdi_.state.clip = QPainterPath();
        }
        return;
    }
    const ByteReader rgn = r.sub(16, size);
    const std::uint64_t count = rgn.u32(8);
    rgn.need(32, count * 16);
    if (!spend(count))
        return;
    QPainterPath p;
    if (count > MaxRegionRects) {
        // Too many bands to merge cheaply: their bounding box.
        QRectF all;
        for (std::uint64_t i = 0; i < count; ++i)
            all |= box(rgn, 32 + i * 16).normalized();
        p.addRect(all);
    } else {
        for (std::uint64_t i = 0; i < count; ++i)
            p.addRect(box(rgn, 32 + i * 16).normalized());
        // Merging makes the clip the union of the rectangles, so that an overlap cannot count as
        // outside under the odd-even rule.
        p = p.simplified();
    }
    // Region rectangles are in device units already and are not mapped, unlike those of
    // EMR_INTERSECTCLIPRECT.
    setClip(p, mode);
}

bool Player::emfClipping(std::uint32_t type, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (type) {
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        const QTransform t = gdi_.logicalToDevice();
        QPainterPath p;
        p.addRect(box(r, 8).normalized());
        intersectClip(t.map(p), type == EMR_EXCLUDECLIPRECT);
        break;
    }
    case EMR_EXTSELECTCLIPRGN:
        emfClipRegion(r);
        break;
    case EMR_OFFSETCLIPRGN:
        if (s.clipped) {
            const QTransform t = gdi_.logicalToDevice();
            // Subtracting the mapped origin leaves the transform's own shift out of the distance.
            // With a scale of 2 and a shift of 10, an offset of 5 gives 20 - 10 = 10 device units.
            const QPointF d = t.map(point(r, 8)) - t.map(QPointF(0, 0));
            s.clip.translate(d);
        }
        break;
    case EMR_SETMETARGN:
        break;
    default:
        return false;
    }
    return true;
}

} // namespace duovak::metafile
