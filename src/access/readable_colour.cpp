/*
 * Judges whether text stands out from its background by reducing both colours to luminances and
 * comparing these as a ratio, with black as the fallback.
 */
#include "access/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace duovak {

namespace {

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr double MinimumContrast = 4.5;

} // namespace

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter; white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background) {
    return contrastRatio(text, background) >= MinimumContrast ? text : QColor(Qt::black);
}

} // namespace duovak
