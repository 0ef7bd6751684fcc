// Text records: the font is laid out at a fixed nominal size and scaled onto
// the target, so the result does not depend on hinting at tiny sizes.
#include "pictures/metafile/metafile_limits.h"
#include "pictures/metafile/metafile_player.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <cmath>
#include <optional>

namespace duovak::metafile {

namespace {

constexpr double Nominal = 100; // pixel size of the font the text is laid out in
// Runs longer than this are laid out glyph by glyph, and only the glyphs
// that can show in the target are drawn: a run costs what it shows.
constexpr qsizetype LongRun = 256;
// The most glyphs of one long run drawn, however small they are.
constexpr double MaxRunGlyphs = 16384;

// Windows-1252 where it differs from Latin-1.
constexpr char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Symbol font's letters are Greek; a few of its signs that formulas use.
char16_t symbol(uchar c) {
    static const char16_t upper[26] = {
        0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1, 0x39A, 0x39B, 0x39C,
        0x39D, 0x39F, 0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char16_t lower[26] = {
        0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3D5, 0x3BA, 0x3BB, 0x3BC,
        0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1, 0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (c >= 'A' && c <= 'Z')
        return upper[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return lower[c - 'a'];
    switch (c) {
    case 0x2D:
        return 0x2212;
    case 0xA3:
        return 0x2264;
    case 0xA5:
        return 0x221E;
    case 0xB1:
        return 0x00B1;
    case 0xB3:
        return 0x2265;
    case 0xB4:
        return 0x00D7;
    case 0xB6:
        return 0x2202;
    case 0xB7:
        return 0x2022;
    case 0xB8:
        return 0x00F7;
    case 0xB9:
        return 0x2260;
    case 0xBB:
        return 0x2248;
    case 0xD1:
        return 0x2207;
    case 0xD6:
        return 0x221A;
    case 0xE5:
        return 0x2211;
    case 0xF2:
        return 0x222B;
    default:
        return c;
    }
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// One character's outline at the origin. Outlines are cached: each lookup
// of Qt's makes FreeType rescale the face, which costs more than the glyph.
// One cache per thread, since metafiles are played by the decode workers.
QPainterPath glyphOutline(const QFont& font, const QString& glyph) {
    thread_local QHash<QString, QPainterPath> cache;
    constexpr qsizetype MaxCached = 1024; // each worker keeps its own
    const QString key = font.key() + QChar(0) + glyph;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (cache.size() >= MaxCached)
        cache.clear();
    QPainterPath path;
    path.addText(QPointF(0, 0), font, glyph);
    cache.insert(key, path);
    return path;
}

// Faces of Windows clip art that fontconfig knows substitutes for.
constexpr const char16_t* WindowsFaces[] = {u"arial",
                                            u"arial black",
                                            u"arial narrow",
                                            u"book antiqua",
                                            u"bookman old style",
                                            u"calibri",
                                            u"cambria",
                                            u"century gothic",
                                            u"century schoolbook",
                                            u"comic sans ms",
                                            u"consolas",
                                            u"courier",
                                            u"courier new",
                                            u"franklin gothic medium",
                                            u"garamond",
                                            u"georgia",
                                            u"helvetica",
                                            u"impact",
                                            u"lucida console",
                                            u"lucida sans unicode",
                                            u"microsoft sans serif",
                                            u"modern",
                                            u"ms sans serif",
                                            u"ms serif",
                                            u"palatino linotype",
                                            u"roman",
                                            u"script",
                                            u"segoe ui",
                                            u"small fonts",
                                            u"system",
                                            u"tahoma",
                                            u"times",
                                            u"times new roman",
                                            u"trebuchet ms",
                                            u"verdana",
                                            u"webdings",
                                            u"wingdings",
                                            u"zapf dingbats"};

// An installed family, a known Windows face (fontconfig substitutes it), or
// a generic family of the font's kind. A face name is never handed to the
// font system unchecked: each unknown name would load a font of its own.
QString family(const Font& f) {
    // Symbol text is mapped to Unicode, so any font with Greek will do.
    if (f.charset == 2 || f.face.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Serif");
    static const QSet<QString> known = [] {
        QSet<QString> names;
        for (const QString& name : QFontDatabase::families())
            names.insert(name.toCaseFolded());
        for (const char16_t* name : WindowsFaces)
            names.insert(QString::fromUtf16(name));
        return names;
    }();
    if (!f.face.isEmpty() && known.contains(f.face.toCaseFolded()))
        return f.face;
    if ((f.pitchAndFamily & 3) == 1 || (f.pitchAndFamily & 0xF0) == 0x30)
        return QStringLiteral("Monospace");
    if ((f.pitchAndFamily & 0xF0) == 0x10)
        return QStringLiteral("Serif");
    return QStringLiteral("Sans Serif");
}

// The font a run is laid out in: the logical font's face and style at the
// nominal size.
QFont nominalFont(const Font& f) {
    QFont font(family(f));
    font.setPixelSize(int(Nominal));
    font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // The face's own glyphs only: looking for other faces that have a
    // character loads font after font, a cost no file's bytes admit.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferNoHinting); // outlines are scaled anyway
    return font;
}

// How the nominal font's pixels land on the target at a reference point.
struct Placement {
    QPointF origin; // the reference point, in target pixels
    double sx, sy;  // target pixels per logical unit, along the baseline and across it
    double kx, ky;  // target pixels per nominal pixel, along the baseline and across it
    double angle;   // of the baseline, in degrees
};

// Empty where the text cannot show: a degenerate mapping, or a size or
// place beyond what the target can hold.
std::optional<Placement> placeText(const Font& f, const QFontMetricsF& metrics, QPointF at,
                                   const QTransform& toTarget) {
    // Character height in logical units: a positive height is the cell's.
    double em = f.height == 0 ? 12 : std::abs(double(f.height));
    if (f.height > 0 && metrics.ascent() + metrics.descent() > 0)
        em = em * Nominal / (metrics.ascent() + metrics.descent());

    const QPointF origin = toTarget.map(at);
    QPointF alongX = toTarget.map(at + QPointF(1, 0)) - origin;
    const QPointF alongY = toTarget.map(at + QPointF(0, 1)) - origin;
    if (alongX.x() < 0) // text is never mirrored
        alongX = -alongX;
    const double sx = length(alongX), sy = length(alongY);
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0 || !std::isfinite(em))
        return std::nullopt;
    double kx = em * sx / Nominal;
    const double ky = em * sy / Nominal;
    // A given average width narrows or widens the font.
    if (f.width > 0 && metrics.averageCharWidth() > 0)
        kx *= std::clamp(f.width * Nominal / em / metrics.averageCharWidth(), 0.05, 20.0);
    if (kx > MaxCoordinate / 1000 || ky > MaxCoordinate / 1000 ||
        std::abs(origin.x()) > MaxCoordinate || std::abs(origin.y()) > MaxCoordinate)
        return std::nullopt;
    const double angle = std::atan2(alongX.y(), alongX.x()) * 180 / M_PI - f.escapement / 10.0;
    return Placement{origin, sx, sy, kx, ky, angle};
}

} // namespace

// A run laid out in the nominal font's pixels along its baseline. A long
// run, or one with the record's own spacing, is placed glyph by glyph by the
// advances of single characters: shaping a long run at once would cost
// memory by the character.
struct Player::TextRun {
    TextRun(const QString& text, const std::vector<double>& spacing, const QFont& nominal,
            const Placement& where)
        : s(text), dx(spacing), font(nominal), metrics(nominal), placement(where),
          longRun(text.size() > LongRun), byGlyph(!spacing.empty() || longRun) {}

    // The advance of character `i`, each character measured once.
    double advance(qsizetype i) {
        if (!dx.empty())
            return std::size_t(i) < dx.size() ? dx[std::size_t(i)] * placement.sx / placement.kx
                                              : 0.0;
        if (s[i].isLowSurrogate())
            return 0.0;
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size();
        const char32_t key =
            pair ? char32_t(s[i].unicode()) << 16 | s[i + 1].unicode() : s[i].unicode();
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
        const double a =
            pair ? metrics.horizontalAdvance(s.mid(i, 2)) : metrics.horizontalAdvance(s[i]);
        known.insert(key, a);
        return a;
    }

    // Sets the run's width, and where its box starts and its baseline lies
    // for the alignment.
    void layOut(unsigned textAlign) {
        if (byGlyph) {
            const qsizetype steps = dx.empty() ? s.size() : qsizetype(dx.size());
            for (qsizetype i = 0; i < steps; ++i)
                width += advance(i);
        } else {
            width = metrics.horizontalAdvance(s);
        }
        if ((textAlign & TA_CENTER) == TA_CENTER)
            x0 = -width / 2;
        else if (textAlign & TA_RIGHT)
            x0 = -width;
        if ((textAlign & TA_BASELINE) == TA_BASELINE)
            y0 = 0;
        else if (textAlign & TA_BOTTOM)
            y0 = -metrics.descent();
        else
            y0 = metrics.ascent();
        local.translate(placement.origin.x(), placement.origin.y());
        local.rotate(placement.angle);
        local.scale(placement.kx, placement.ky);
    }

    // The run's box: its width, from the font's ascent to its descent.
    QRectF cell() const {
        return {x0, y0 - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
    }

    const QString& s;
    const std::vector<double>& dx;
    const QFont font;
    const QFontMetricsF metrics;
    const Placement placement;
    const bool longRun;
    const bool byGlyph;
    double width = 0, x0 = 0, y0 = 0;
    QTransform local; // nominal pixels to target pixels
    QHash<char32_t, double> known;
};

namespace {} // namespace

QString decodeAnsi(const uchar* data, std::uint64_t length, int charset) {
    QString s;
    s.reserve(qsizetype(length));
    for (std::uint64_t i = 0; i < length; ++i) {
        const uchar c = data[i];
        if (charset == 2)
            s += QChar(symbol(c));
        else if (c >= 0x80 && c < 0xA0)
            s += QChar(Cp1252[c - 0x80]);
        else
            s += QChar(char16_t(c));
    }
    return s;
}

void Player::text(QPointF at, const QString& s, const std::vector<double>& dx, unsigned options,
                  const QRectF* rect) {
    DcState& st = gdi_.state;
    if (rect && (options & ETO_OPAQUE))
        fillDeviceRect(*rect, st.bkColor);
    if (s.isEmpty() || !spend(WorkPerOutput))
        return;
    const bool updateCp = st.textAlign & TA_UPDATECP;
    if (updateCp)
        at = st.position;

    const QFont font = nominalFont(st.font);
    const QTransform toTarget = gdi_.logicalToDevice() * deviceToTarget_;
    const auto placement = placeText(st.font, QFontMetricsF(font), at, toTarget);
    if (!placement)
        return;
    TextRun run(s, dx, font, *placement);
    run.layOut(st.textAlign);
    if (updateCp && !(st.textAlign & TA_RIGHT))
        st.position = at + QPointF(run.width * placement->kx / placement->sx, 0);

    if (!painter_) {
        measureText(run);
        return;
    }
    applyClip();
    const QRectF* clipRect = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    if (clipRect) {
        QPainterPath clip;
        clip.addRect(clipRect->normalized());
        painter_->setClipPath(nearTarget(toTarget.map(clip)),
                              st.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        clipChanged();
    }
    drawText(run, toTarget, clipRect);
}

void Player::measureText(const TextRun& run) {
    const DcState& st = gdi_.state;
    QRectF r = run.local.mapRect(run.cell());
    if (deviceToTarget_.isInvertible())
        r = deviceToTarget_.inverted().mapRect(r);
    if (st.clipped)
        r &= st.clip.boundingRect();
    if (r.width() > 0 && r.height() > 0)
        account(r);
}

QPainterPath Player::runGlyphs(TextRun& run, const QTransform& toTarget, const QRectF* clipRect) {
    // Where a long run can show, in the nominal font's pixels: the target,
    // within the clip, with a glyph's size to spare.
    const QFontMetricsF& metrics = run.metrics;
    QRectF shown(-1e300, -1e300, 2e300, 2e300);
    double most = double(run.s.size());
    if (run.longRun) {
        const DcState& st = gdi_.state;
        QRectF seen(QPointF(0, 0),
                    QSizeF(painter_->device()->width(), painter_->device()->height()));
        if (st.clipped)
            seen &= deviceToTarget_.map(st.clip).boundingRect();
        if (clipRect)
            seen &= toTarget.mapRect(clipRect->normalized());
        const double spare = metrics.maxWidth() + metrics.ascent() + metrics.descent();
        shown = seen.isEmpty() || !run.local.isInvertible()
                    ? QRectF()
                    : run.local.inverted().mapRect(seen).adjusted(-spare, -spare, spare, spare);
        // However small the glyphs, no more than the target can tell apart.
        const double glyphPixels =
            std::max(1.0, run.placement.kx * std::max(1.0, metrics.averageCharWidth()) *
                              run.placement.ky * (metrics.ascent() + metrics.descent()));
        most = std::clamp(4 * seen.width() * seen.height() / glyphPixels, double(LongRun),
                          MaxRunGlyphs);
        if (run.y0 + metrics.descent() < shown.top() || run.y0 - metrics.ascent() > shown.bottom())
            shown = QRectF();
    }
    const QString& s = run.s;
    QPainterPath glyphs;
    double x = run.x0;
    double drawn = 0;
    for (qsizetype i = 0; i < s.size() && !shown.isEmpty() && drawn < most; ++i) {
        if (s[i].isLowSurrogate())
            continue;
        const double a = run.advance(i);
        if (x + std::max(a, 0.0) < shown.left() || x + std::min(a, 0.0) > shown.right()) {
            x += a;
            continue;
        }
        QString glyph(s[i]);
        if (s[i].isHighSurrogate() && i + 1 < s.size())
            glyph += s[i + 1];
        glyphs.addPath(glyphOutline(run.font, glyph).translated(x, run.y0));
        x += a;
        ++drawn;
    }
    return glyphs;
}

void Player::drawText(TextRun& run, const QTransform& toTarget, const QRectF* clipRect) {
    const DcState& st = gdi_.state;
    // Glyph outlines, not the glyph cache: any transform, however skewed or
    // large, costs only the path it makes.
    QPainterPath glyphs;
    if (run.byGlyph)
        glyphs = runGlyphs(run, toTarget, clipRect);
    else
        glyphs.addText(QPointF(run.x0, run.y0), run.font, run.s);
    if (!spend(std::uint64_t(glyphs.elementCount())))
        return;
    const QRectF cell = run.cell();
    QPainterPath background;
    background.addRect(cell);
    const QPainterPath target = run.local.map(glyphs);
    const QRectF extent = run.local.mapRect(cell);
    if (!(std::abs(extent.left()) < MaxCoordinate && std::abs(extent.right()) < MaxCoordinate &&
          std::abs(extent.top()) < MaxCoordinate && std::abs(extent.bottom()) < MaxCoordinate))
        return;
    if (st.bkMode == OPAQUE)
        painter_->fillPath(nearTarget(run.local.map(background)), st.bkColor);
    painter_->fillPath(nearTarget(target), st.textColor);
}

} // namespace duovak::metafile
