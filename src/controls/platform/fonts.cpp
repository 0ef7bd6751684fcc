#include "controls/platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace duovak {

QString comicFamily() {
    static const QString family = [] {
        for (const QString& wanted :
             {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")})
            // One family looked up (fontconfig's aliases included), not a
            // list of every family on the system.
            if (QFontDatabase::hasFamily(wanted))
                return wanted;
        return QStringLiteral("Comic Neue");
    }();
    return family;
}

QFont fontWithCharacterHeight(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QFont fontWithCellHeight(const QString& family, int pixels) {
    // The pixel size sets the em height; scale it so that the whole line,
    // leading included, is `pixels` high. Metrics round, so look around the
    // estimate for the largest size whose line is not higher than wanted.
    QFont font = fontWithCharacterHeight(family, pixels);
    const int height = QFontMetrics(font).height();
    if (height <= 0 || height == pixels)
        return font;
    const int estimate = std::max(1, pixels * pixels / height);
    int best = estimate;
    for (int size = std::max(1, estimate - 3); size <= estimate + 3; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= pixels)
            best = size;
    }
    font.setPixelSize(best);
    return font;
}

namespace {

// How far the text reaches from the left edge: its advance, or its ink where
// a glyph (an italic-like k) overhangs the advance.
int reach(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

} // namespace

QFont fitToWidth(QFont font, const QString& text, int width) {
    while (font.pixelSize() > 1 && reach(font, text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace duovak
