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

// The font, made smaller step by step until `text` drawn from the left edge
// ends within `width` pixels; unchanged when it already does.
QFont fitToWidth(QFont font, const QString& text, int width);

} // namespace duovak
