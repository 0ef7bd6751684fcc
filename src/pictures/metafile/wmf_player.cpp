// The WMF records that clip art uses. Parameters start at offset 6 and come
// in reverse order of the GDI call's arguments.
#include "pictures/metafile/metafile_dib.h"
#include "pictures/metafile/metafile_player.h"

namespace duovak::metafile {

namespace {

// Plays WMF records: wmfRecord hands each one to the groups in turn until one answers true, and a
// record that no group knows is ignored. State and object records change gdi_, and the drawing and
// text records that follow use it, so records must be played in file order. Shapes, text and
// bitmaps are read out of the record here and passed on to the drawing methods of Player. Counts
// read from a record are checked against its size, and then against spend, before their points or
// characters are used.
constexpr std::uint64_t P = 6; // first parameter

// Four words from `o` on: bottom, right, top, left. The words 40, 30, 20, 10 give left 10, top 20,
// right 30, bottom 40. The box is not normalised, so a caller that needs left < right does that
// itself.
QRectF box(const ByteReader& r, std::uint64_t o) {
    return QRectF(QPointF(r.i16(o + 6), r.i16(o + 4)), QPointF(r.i16(o + 2), r.i16(o)));
}

// A point among the parameters has y first, then x. Points in polygon arrays are the other way
// round and are not read with this.
QPointF yx(const ByteReader& r, std::uint64_t o) {
    return QPointF(r.i16(o + 2), r.i16(o));
}

} // namespace

// A group answers false from its default case, which sends the record on to the next group.
void Player::wmfRecord(unsigned function, const ByteReader& r) {
    using Group = bool (Player::*)(unsigned, const ByteReader&);
    for (Group group : {&Player::wmfShapes, &Player::wmfTextAndBitmaps, &Player::wmfObjects,
                        &Player::wmfState, &Player::wmfClipping})
        if ((this->*group)(function, r))
            return;
    // Anything else draws nothing: escapes, palettes, mapper flags, text
    // spacing.
}

bool Player::wmfShapes(unsigned function, const ByteReader& r) {
    switch (function) {
    case META_RECTANGLE:
        rectangle(box(r, P), false, {});
        break;
    case META_ROUNDRECT:
        // The corner's height and width, the last arguments of the call, come first and push the
        // box back by 4 bytes.
        rectangle(box(r, P + 4), true, QSizeF(r.i16(P + 2), r.i16(P)));
        break;
    case META_ELLIPSE:
        ellipse(box(r, P));
        break;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        // Reversed arguments: the end point is at P, the start point at P + 4 and the box at P +
        // 8.
        arc(box(r, P + 8), yx(r, P + 4), yx(r, P),
            function == META_ARC   ? ArcKind::Arc
            : function == META_PIE ? ArcKind::Pie
                                   : ArcKind::Chord);
        break;
    case META_POLYGON:
    case META_POLYLINE: {
        // The count is signed; a negative one is taken as 0 and draws nothing.
        const std::uint64_t count = std::uint64_t(std::max(0, r.i16(P)));
        // Each point takes 4 bytes, so 3 points need the 12 bytes from offset 8 on. This comes
        // before the loop, so a false count costs no work.
        r.need(P + 2, count * 4);
        if (count == 0 || !spend(count))
            break;
        QPainterPath p;
        for (std::uint64_t i = 0; i < count; ++i) {
            // Array points are stored x first, unlike the parameters that yx reads.
            const QPointF q(r.i16(P + 2 + i * 4), r.i16(P + 4 + i * 4));
            if (i == 0)
                p.moveTo(q);
            else
                p.lineTo(q);
        }
        if (function == META_POLYGON)
            p.closeSubpath();
        shape(p, function == META_POLYGON, true);
        break;
    }
    case META_POLYPOLYGON: {
        const std::uint64_t polys = r.u16(P);
        // The table of point counts must be there in full before it is summed.
        r.need(P + 2, polys * 2);
        // 64 bits are needed: 65535 polygons of 65535 points, at 4 bytes each, go past 32 bits.
        std::uint64_t total = 0;
        for (std::uint64_t k = 0; k < polys; ++k)
            total += r.u16(P + 2 + k * 2);
        // The points of all polygons follow the table back to back. With counts 3 and 4 the table
        // ends at 8 + 4 = 12, 7 points need 28 bytes, and the second polygon starts at 12 + 3 * 4
        // = 24.
        const std::uint64_t pointsAt = P + 2 + polys * 2;
        r.need(pointsAt, total * 4);
        if (!spend(polys + total))
            break;
        // One path takes all the polygons, so they are filled together and one can cut a hole in
        // another.
        QPainterPath p;
        std::uint64_t next = 0;
        for (std::uint64_t k = 0; k < polys; ++k) {
            const std::uint64_t n = r.u16(P + 2 + k * 2);
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::uint64_t o = pointsAt + (next + i) * 4;
                const QPointF q(r.i16(o), r.i16(o + 2));
                if (i == 0)
                    p.moveTo(q);
                else
                    p.lineTo(q);
            }
            if (n > 0)
                p.closeSubpath();
            next += n;
        }
        shape(p, true, true);
        break;
    }
    case META_MOVETO:
        moveTo(yx(r, P));
        break;
    case META_LINETO:
        lineTo(yx(r, P));
        break;
    case META_SETPIXEL:
        // The colour is the last argument of the call, so it comes first and takes 4 bytes; the
        // point follows it.
        fillDeviceRect(QRectF(yx(r, P + 4), QSizeF(1, 1)), colorFromRef(r.u32(P)));
        break;
    default:
        return false;
    }
    return true;
}

// The plain record holds count, string, y, x. The extended one holds y, x, count, options, then a
// rectangle if the options ask for it, the string, and perhaps the advances. Both decode by the
// charset of the font selected at that moment.
void Player::wmfText(const ByteReader& r, bool ext) {
    if (!ext) {
        const std::uint64_t length = std::uint64_t(std::max(0, r.i16(P)));
        // The string is padded to whole words. A length of 5 takes 6 bytes from offset 8, so y is
        // at 14 and x at 16; the 4 added below cover those two.
        const std::uint64_t padded = (length + 1) / 2 * 2;
        r.need(P + 2, padded + 4);
        if (!spend(length))
            return;
        const QString s = decodeAnsi(r.data() + P + 2, length, gdi_.state.font.charset);
        text(yx(r, P + 2 + padded), s, {}, 0, nullptr);
        return;
    }
    const QPointF at = yx(r, P);
    const std::uint64_t count = std::uint64_t(std::max(0, r.i16(P + 4)));
    const unsigned options = r.u16(P + 6);
    std::uint64_t o = P + 8;
    QRectF rect;
    // The rectangle is there when the options ask for it.
    if (options & ETO_RECT_USED) {
        // stored as left, top, right, bottom here
        rect = QRectF(QPointF(r.i16(o), r.i16(o + 2)), QPointF(r.i16(o + 4), r.i16(o + 6)))
                   .normalized();
        o += 8;
    }
    r.need(o, count);
    if (!spend(count))
        return;
    const QString s = decodeAnsi(r.data() + o, count, gdi_.state.font.charset);
    std::vector<double> dx;
    // The advances are optional and start at the next whole word after the string. For 5
    // characters at offset 14 they start at 20 and take 10 bytes. If they do not all fit in the
    // record, `dx` stays empty.
    const std::uint64_t dxAt = o + (count + 1) / 2 * 2;
    if (count && r.has(dxAt, count * 2)) {
        for (std::uint64_t i = 0; i < count; ++i)
            dx.push_back(r.i16(dxAt + i * 2));
    }
    text(at, s, dx, options, (options & ETO_RECT_USED) ? &rect : nullptr);
}

bool Player::wmfTextAndBitmaps(unsigned function, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (function) {
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
        wmfText(r, function == META_EXTTEXTOUT);
        break;
    case META_PATBLT: { // rop, height, width, y, x
        const std::uint32_t rop = r.u32(P);
        const QRectF dest(r.i16(P + 10), r.i16(P + 8), r.i16(P + 6), r.i16(P + 4));
        if (rop == 0x00000042)
            fillDeviceRect(dest, Qt::black);
        else if (rop == 0x00FF0062)
            fillDeviceRect(dest, Qt::white);
        else if (rop == 0x00F00021) { // PATCOPY: the brush
            QPainterPath p;
            p.addRect(dest.normalized());
            // The pen is swapped for a null one so that shape only fills, then put back for the
            // records that follow.
            const Pen pen = s.pen;
            s.pen.style = PS_NULL;
            shape(p, true, false);
            s.pen = pen;
        }
        break;
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
        wmfBlt(function, r);
        break;
    default:
        return false;
    }
    return true;
}

// The parameters are the raster operation, the colour usage (META_STRETCHDIB only), the source,
// the destination and the DIB. `o` moves along as they are read, so the order of the reads
// matters.
void Player::wmfBlt(unsigned function, const ByteReader& r) {
    const std::uint32_t rop = r.u32(P);
    std::uint64_t o = P + 4;
    if (function == META_STRETCHDIB)
        o += 2; // colour usage
    const bool usesPaletteIndices = function == META_STRETCHDIB && r.u16(P + 4) == 1;
    double srcH, srcW, ySrc, xSrc;
    if (function == META_DIBBITBLT) {
        ySrc = r.i16(o), xSrc = r.i16(o + 2);
        o += 4;
        // This record carries no source size; it is taken from the destination once that is read.
        srcH = srcW = 0;
    } else {
        srcH = r.i16(o), srcW = r.i16(o + 2), ySrc = r.i16(o + 4), xSrc = r.i16(o + 6);
        o += 8;
    }
    // Without a bitmap a reserved word comes first.
    const bool noBitmap =
        function != META_STRETCHDIB && r.size() == size_t((function >> 8) + 3) * 2;
    // A record without a bitmap is known by its size: the function's high byte plus 3, in words.
    // For META_DIBBITBLT, 0x0940, that is 12 words or 24 bytes: header 6, operation 4, source 4,
    // reserved 2, destination 8.
    if (noBitmap)
        o += 2;
    const double destH = r.i16(o), destW = r.i16(o + 2), yDest = r.i16(o + 4), xDest = r.i16(o + 6);
    o += 8;
    const QRectF dest(xDest, yDest, destW, destH);
    if (noBitmap) {
        if (rop == 0x00000042)
            fillDeviceRect(dest, Qt::black);
        else if (rop == 0x00FF0062)
            fillDeviceRect(dest, Qt::white);
        return;
    }
    if (function == META_DIBBITBLT)
        srcW = destW, srcH = destH;
    // The min keeps the unsigned subtraction from wrapping round.
    const ByteReader dib = r.sub(o, r.size() - std::min(r.size(), o));
    const std::uint64_t bitsAt = dibBitsOffset(dib, usesPaletteIndices);
    const RecordBitmap img =
        recordBitmap(dib.sub(0, bitsAt), dib.sub(bitsAt, dib.size() - bitsAt), usesPaletteIndices);
    if (img.size.isEmpty())
        return;
    QRectF src(xSrc, ySrc, srcW, srcH);
    // ySrc counts up from the bottom of the bitmap, while `src` counts down from its top. With
    // height 100, ySrc 10 and srcH 30 the top is 60.
    src.moveTop(img.size.height() - ySrc - srcH);
    image(img, src, dest, rop);
}

bool Player::wmfClipping(unsigned function, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (function) {
    case META_INTERSECTCLIPRECT:
    case META_EXCLUDECLIPRECT: {
        QPainterPath p;
        p.addRect(box(r, P).normalized());
        // The clip is kept in device coordinates, so later changes of the window do not move it.
        intersectClip(gdi_.logicalToDevice().map(p), function == META_EXCLUDECLIPRECT);
        break;
    }
    case META_SELECTCLIPREGION: // only "no region" is acted on
        // Handle 0 or an empty slot lifts the clip; a handle to an object that exists leaves it as
        // it is.
        if (r.u16(P) == 0 || !gdi_.object(r.u16(P))) {
            s.clipped = false;
            s.clip = QPainterPath();
        }
        break;
    case META_OFFSETCLIPRGN:
        if (s.clipped) {
            const QTransform t = gdi_.logicalToDevice();
            // An offset is a distance, so the mapped origin is taken away to drop the shift in
            // `t`. If `t` maps x to 2x + 5, an offset of 10 gives 25 - 5 = 20.
            s.clip.translate(t.map(yx(r, P)) - t.map(QPointF(0, 0)));
        }
        break;
    default:
        return false;
    }
    return true;
}

Brush Player::wmfPatternBrush(const ByteReader& r) {
    Brush b;
    b.style = BS_DIBPATTERNPT;
    // The DIB starts after two words, of which only the second, the colour usage, is read.
    const ByteReader dib = r.sub(P + 4, r.size() - std::min<std::uint64_t>(r.size(), P + 4));
    const bool paletteIndices = r.u16(P + 2) == 1;
    const std::uint64_t bitsAt = dibBitsOffset(dib, paletteIndices);
    b.pattern = decodeDib(dib.sub(0, bitsAt), dib.sub(bitsAt, dib.size() - bitsAt), paletteIndices,
                          pixelsLeft_);
    return b;
}

Font Player::wmfFont(const ByteReader& r) {
    Font f;
    f.height = r.i16(P);
    f.width = r.i16(P + 2);
    f.escapement = r.i16(P + 4);
    f.weight = r.i16(P + 8);
    f.italic = r.u8(P + 10);
    f.underline = r.u8(P + 11);
    f.strikeOut = r.u8(P + 12);
    f.charset = int(r.u8(P + 13));
    f.pitchAndFamily = int(r.u8(P + 17));
    std::uint64_t n = 0;
    // The face name ends at a zero byte, after 32 bytes or at the end of the record, whichever is
    // first.
    while (n < 32 && r.has(P + 18 + n, 1) && r.u8(P + 18 + n))
        ++n;
    if (n)
        f.face = decodeAnsi(r.data() + P + 18, n, 0);
    return f;
}

bool Player::wmfObjects(unsigned function, const ByteReader& r) {
    switch (function) {
    case META_CREATEPENINDIRECT:
        gdi_.addObject(makePen(int(r.u16(P)), r.i16(P + 2), r.u32(P + 6)));
        break;
    case META_CREATEBRUSHINDIRECT: {
        Brush b;
        b.style = int(r.u16(P));
        b.color = colorFromRef(r.u32(P + 2));
        b.hatch = int(r.u16(P + 6));
        // This record has no room for a pattern, so any other style is drawn solid.
        if (b.style != BS_SOLID && b.style != BS_NULL && b.style != BS_HATCHED)
            b.style = BS_SOLID;
        gdi_.addObject(b);
        break;
    }
    case META_CREATEFONTINDIRECT:
        gdi_.addObject(wmfFont(r));
        break;
    case META_DIBCREATEPATTERNBRUSH:
        gdi_.addObject(wmfPatternBrush(r));
        break;
    case META_CREATEPATTERNBRUSH: // a device-dependent bitmap: a grey brush
        gdi_.addObject(Brush{BS_SOLID, QColor(128, 128, 128), 0, {}});
        break;
    case META_CREATEPALETTE:
        // Records name objects by slot number, so even an unused object must take its slot, or
        // later numbers would point to the wrong objects.
        gdi_.addObject(Palette{});
        break;
    case META_CREATEREGION: // the slot is taken; the region is not used
        gdi_.addObject(Region{});
        break;
    case META_SELECTOBJECT:
        gdi_.select(r.u16(P));
        break;
    case META_DELETEOBJECT:
        gdi_.deleteObject(r.u16(P));
        break;
    default:
        return false;
    }
    return true;
}

bool Player::wmfState(unsigned function, const ByteReader& r) {
    DcState& s = gdi_.state;
    switch (function) {
    case META_SETMAPMODE:
        if (r.u16(P) >= MM_TEXT && r.u16(P) <= MM_ANISOTROPIC)
            s.mapMode = int(r.u16(P));
        break;
    case META_SETWINDOWORG:
        s.windowOrg = yx(r, P);
        break;
    case META_SETWINDOWEXT:
        // A zero extent would leave no scale to map by, so the last good one stays.
        if (r.i16(P) != 0 && r.i16(P + 2) != 0)
            s.windowExt = yx(r, P);
        break;
    case META_SAVEDC:
        gdi_.save();
        break;
    case META_RESTOREDC:
        gdi_.restore(r.i16(P));
        break;
    case META_OFFSETWINDOWORG:
        s.windowOrg += yx(r, P);
        break;
    case META_SCALEWINDOWEXT: {
        // Divisors come before multipliers. An x extent of 1000 with xn 1 and xd 2 becomes 500. A
        // zero in any of the four leaves the extent alone.
        const double yd = r.i16(P), yn = r.i16(P + 2), xd = r.i16(P + 4), xn = r.i16(P + 6);
        if (xn != 0 && xd != 0 && yn != 0 && yd != 0)
            s.windowExt = QPointF(s.windowExt.x() * xn / xd, s.windowExt.y() * yn / yd);
        break;
    }
    case META_SETVIEWPORTORG: // the viewport is the picture's target
    case META_SETVIEWPORTEXT:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT:
        break;
    // Modes and colours, as the EMF records of the same names set them.
    case META_SETBKMODE:
        return setDcValue(s, EMR_SETBKMODE, [&] { return r.u16(P); });
    case META_SETPOLYFILLMODE:
        return setDcValue(s, EMR_SETPOLYFILLMODE, [&] { return r.u16(P); });
    case META_SETROP2:
        return setDcValue(s, EMR_SETROP2, [&] { return r.u16(P); });
    case META_SETTEXTALIGN:
        return setDcValue(s, EMR_SETTEXTALIGN, [&] { return r.u16(P); });
    case META_SETTEXTCOLOR:
    case META_SETBKCOLOR:
        return setDcValue(s, function == META_SETTEXTCOLOR ? EMR_SETTEXTCOLOR : EMR_SETBKCOLOR,
                          [&] { return r.u32(P); });
    default:
        return false;
    }
    return true;
}

} // namespace duovak::metafile
