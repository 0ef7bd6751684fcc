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
    // leading included, is `pixels` high.
    QFont font = fontWithCharacterHeight(family, pixels);
    const int height = QFontMetrics(font).height();
    if (height > 0 && height != pixels)
        font.setPixelSize(std::max(1, pixels * pixels / height));
    return font;
}

} // namespace duovak
