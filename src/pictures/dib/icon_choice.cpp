/*
 * Picks one icon image in two passes: the first finds whether any candidate fits the cell, which
 * decides if larger or smaller is better in the second.
 */
#include "pictures/dib/icon_choice.h"

namespace duovak {

size_t chooseIconImage(const std::vector<IconCandidate>& candidates, QSize cell) {
    auto fits = [&](IconCandidate c) {
        return c.size.width() <= cell.width() && c.size.height() <= cell.height();
    };
    auto area = [](IconCandidate c) { return qint64(c.size.width()) * c.size.height(); };
    bool anyFits = false;
    for (const auto& c : candidates)
        anyFits = anyFits || fits(c);
    // Whether a is a better choice than b.
    auto better = [&](IconCandidate a, IconCandidate b) {
        if (area(a) != area(b))
            return anyFits ? area(a) > area(b) : area(a) < area(b);
        // Equal areas of different shapes, such as 16x64 and 32x32, count as a tie, and the
        // earlier one stays.
        return a.size == b.size && a.bitsPerPixel > b.bitsPerPixel;
    };
    // The size serves as the mark for "none chosen yet".
    size_t best = candidates.size();
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (anyFits && !fits(candidates[i]))
            continue;
        if (best == candidates.size() || better(candidates[i], candidates[best]))
            best = i;
    }
    return best;
}

} // namespace duovak
