/*
 * Reduces an image to a small set of its own colours in two passes. The first makes each pixel
 * fully opaque or fully transparent and counts the colours; the counts are then sorted to choose
 * which colours stay. The second pass replaces the other pixels, and is skipped when there are few
 * enough colours already.
 */
#include "colour_reduction.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace duovak {

namespace {

// A squared distance with green weighing most and blue least. No root is needed to compare, and
// the largest value, 9 * 255 * 255 = 585225, fits an int.
int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

QImage reduceColours(const QImage& source, int count) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    constexpr QRgb kTransparent = 0x00000000u;
    QHash<QRgb, int> frequency;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Transparent pixels also lose their colour, so they count as one entry however they
            // were tinted.
            line[x] = qAlpha(line[x]) < 128 ? kTransparent : (line[x] | 0xFF000000u);
            ++frequency[line[x]];
        }
    }
    std::vector<std::pair<int, QRgb>> byFrequency;
    for (auto it = frequency.cbegin(); it != frequency.cend(); ++it)
        byFrequency.emplace_back(it.value(), it.key());
    // Ties broken by colour value, so the result does not depend on hashing.
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    if (static_cast<int>(byFrequency.size()) <= count)
        return image;
    std::vector<QRgb> kept;
    for (int i = 0; i < count; ++i)
        if (byFrequency[i].second != kTransparent)
            kept.push_back(byFrequency[i].second);
    // Remembers the answer for each colour, so the search runs once per colour instead of once per
    // pixel.
    QHash<QRgb, QRgb> nearest;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == kTransparent)
                continue;
            auto found = nearest.constFind(line[x]);
            if (found == nearest.cend()) {
                QRgb best = kept.front();
                int bestDistance = std::numeric_limits<int>::max();
                // A tie keeps the earlier candidate, which is the more frequent one.
                for (QRgb candidate : kept)
                    if (const int d = distance(line[x], candidate); d < bestDistance) {
                        bestDistance = d;
                        best = candidate;
                    }
                found = nearest.insert(line[x], best);
            }
            line[x] = found.value();
        }
    }
    return image;
}

} // namespace duovak
