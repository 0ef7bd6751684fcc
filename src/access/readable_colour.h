#pragma once

#include <QColor>

namespace duovak {

// The relative luminance of a colour (sRGB, 0 for black to 1 for white).
double relativeLuminance(const QColor& colour);
// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// The text colour itself where it reads on the background (a contrast ratio
// of at least 4.5), else black.
QColor readableOn(const QColor& text, const QColor& background);

} // namespace duovak
