#pragma once

#include <QFont>

namespace duovak {

// The labels' family: "Comic Sans MS" where installed, else Comic Neue.
QString comicFamily();

// A font whose character height (ascent + descent, internal leading
// excluded) is `pixels`.
QFont fontWithCharacterHeight(const QString& family, int pixels);
// A font whose cell height (internal leading included) is `pixels`.
QFont fontWithCellHeight(const QString& family, int pixels);

} // namespace duovak
