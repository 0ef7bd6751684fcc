/*
 * Works out how a metafile is to be played: its starting mapping, the frame it fills and its
 * natural size in pixels. The kind of file decides whether these come from the header, from window
 * records or from the extent of what is drawn. In each case the records are played once from the
 * starting state, so that state has to be complete before measuring. That pass also collects the
 * line runs and turns a bad record into an error.
 */
#include "pictures/metafile/metafile_bounds.h"

#include "core/error.h"
#include "pictures/metafile/bad_record.h"
#include "pictures/metafile/metafile_limits.h"
#include "pictures/metafile/metafile_player.h"

#include <cmath>

namespace duovak::metafile {

namespace {

constexpr double ScreenDpi = 96;

// The first window origin and extent a standard WMF sets, if any.
struct WindowRecords {
    bool hasExt = false;
    QPointF org{0, 0};
    QPointF ext{1, 1};
};

WindowRecords findWindow(const QByteArray& bytes, const Layout& layout) {
    const ByteReader file(reinterpret_cast<const uchar*>(bytes.constData()), layout.end);
    WindowRecords w;
    bool hasOrg = false;
    for (std::uint64_t o = layout.firstRecord; o + 6 <= layout.end;) {
        const std::uint64_t size = std::uint64_t(file.u32(o)) * 2;
        const unsigned function = file.u16(o + 4);
        // A size below the six header bytes ends the scan; a size of zero would otherwise keep it
        // on the same record forever.
        if (function == META_EOF || size < 6)
            break;
        if (function == META_SETWINDOWORG && !hasOrg && size >= 10) {
            w.org = QPointF(file.i16(o + 8), file.i16(o + 6));
            // The first origin wins, and so does the first extent with both sides nonzero; an
            // extent with a zero side is passed over and a later one may still count. The two may
            // come in either order.
            hasOrg = true;
        } else if (function == META_SETWINDOWEXT && !w.hasExt && size >= 10 &&
                   file.i16(o + 6) != 0 && file.i16(o + 8) != 0) {
            w.ext = QPointF(file.i16(o + 8), file.i16(o + 6));
            w.hasExt = true;
        }
        o += size;
    }
    return w;
}

// Both sides rounded; a side above the bound shrinks both in proportion.
QSize naturalFrom(double w, double h) {
    w = std::abs(w), h = std::abs(h);
    // An infinite or NaN side cannot be rounded to an int, so the result is then an invalid QSize.
    if (!std::isfinite(w) || !std::isfinite(h))
        return {};
    const double longest = std::max(w, h);
    // A side twice the bound halves both, which keeps the proportions; a very thin side may then
    // round to 0.
    if (longest > MaxNaturalSide) {
        w = w * MaxNaturalSide / longest;
        h = h * MaxNaturalSide / longest;
    }
    return QSize(int(std::lround(w)), int(std::lround(h)));
}

QRectF measure(const QByteArray& bytes, const Layout& layout, const DcState& initial,
               LineRuns& lineRuns) {
    Player player(bytes, layout, nullptr, QTransform(), initial);
    try {
        player.play();
    } catch (const BadRecord&) {
        throw Error("Metafile is not valid");
    }
    lineRuns = player.takeLineRuns();
    return player.bounds();
}

} // namespace

Playback planPlayback(const QByteArray& bytes) {
    Playback p;
    p.layout = readLayout(bytes);
    Layout& layout = p.layout;
    DcState& s = p.initial;
    switch (layout.kind) {
    case Kind::Emf: {
        // The layout is a reference into the playback, so the fallback of 96 / 25.4, about 3.78
        // pixels per mm, holds for measuring and for whoever uses the plan.
        layout.pxPerMmX = std::isfinite(layout.pxPerMmX) && layout.pxPerMmX > 0 ? layout.pxPerMmX
                                                                                : ScreenDpi / 25.4;
        layout.pxPerMmY = std::isfinite(layout.pxPerMmY) && layout.pxPerMmY > 0 ? layout.pxPerMmY
                                                                                : ScreenDpi / 25.4;
        const QRectF bounds = measure(bytes, layout, s, p.lineRuns);
        const QRect& f = layout.frame;
        if (f.width() > 0 && f.height() > 0) {
            // The frame is in 0.01 mm.
            p.frame = QRectF(f.left() * layout.pxPerMmX / 100, f.top() * layout.pxPerMmY / 100,
                             f.width() * layout.pxPerMmX / 100, f.height() * layout.pxPerMmY / 100);
            // The frame follows the device's resolution but the natural size does not: 2540 units
            // are 25.4 mm, 96 pixels here whatever pxPerMmX is.
            p.naturalSize =
                naturalFrom(f.width() * ScreenDpi / 2540.0, f.height() * ScreenDpi / 2540.0);
        } else {
            // No frame: the bounds the header gives, else those of the drawing.
            const QRect& b = layout.bounds;
            // The far edges count as drawn, hence the added 1: a width of 99 and a height of 0
            // give a frame of 100 by 1. When both are 0 the box counts as absent.
            p.frame = b.width() >= 0 && b.height() >= 0 && (b.width() > 0 || b.height() > 0)
                          ? QRectF(b.left(), b.top(), b.width() + 1, b.height() + 1)
                          : bounds;
            p.naturalSize = naturalFrom(p.frame.width() / layout.pxPerMmX * ScreenDpi / 25.4,
                                        p.frame.height() / layout.pxPerMmY * ScreenDpi / 25.4);
        }
        break;
    }
    case Kind::PlaceableWmf: {
        const QRect& b = layout.bbox;
        const double w = std::abs(double(b.width())) * ScreenDpi / layout.unitsPerInch;
        const double h = std::abs(double(b.height())) * ScreenDpi / layout.unitsPerInch;
        s.mapMode = MM_ANISOTROPIC;
        // The box may run backwards: left 100 with width -40 gives origin 60 and extent 40.
        s.windowOrg = QPointF(std::min(b.left(), b.left() + b.width()),
                              std::min(b.top(), b.top() + b.height()));
        s.windowExt =
            QPointF(b.width() ? std::abs(b.width()) : 1, b.height() ? std::abs(b.height()) : 1);
        // A zero side becomes 1 in both extents, so the ratio between them stays finite, while the
        // frame keeps the zero.
        s.viewportExt = QPointF(w > 0 ? w : 1, h > 0 ? h : 1);
        p.frame = QRectF(0, 0, w, h);
        p.naturalSize = naturalFrom(w, h);
        // The frame is known already; this pass is for the line runs and to refuse a bad record.
        measure(bytes, layout, s, p.lineRuns);
        break;
    }
    case Kind::StandardWmf: {
        const WindowRecords w = findWindow(bytes, layout);
        if (w.hasExt) {
            // One logical unit is one pixel; the window's extent is the size.
            s.mapMode = MM_ANISOTROPIC;
            s.windowOrg = w.org;
            s.windowExt = w.ext;
            // Only the viewport loses its sign, so a window height of -200 maps with 200 / -200 =
            // -1 and the axis stays flipped.
            s.viewportExt = QPointF(std::abs(w.ext.x()), std::abs(w.ext.y()));
            p.frame = QRectF(0, 0, std::abs(w.ext.x()), std::abs(w.ext.y()));
            p.naturalSize = naturalFrom(w.ext.x(), w.ext.y());
            measure(bytes, layout, s, p.lineRuns);
        } else {
            // No window: the picture is what its records draw, at one pixel
            // per logical unit (or the fixed mapping mode it sets).
            p.frame = measure(bytes, layout, s, p.lineRuns);
            // Rounding up keeps a partly covered last pixel: 10.2 becomes 11, where naturalFrom
            // alone would give 10.
            p.naturalSize = naturalFrom(std::ceil(p.frame.width()), std::ceil(p.frame.height()));
        }
        break;
    }
    }
    return p;
}

} // namespace duovak::metafile
