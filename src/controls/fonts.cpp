#include "controls/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace duovak {

QString comicFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& wanted :
             {QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")})
            if (families.contains(wanted, Qt::CaseInsensitive))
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

} // namespace duovak
