#pragma once

#include <QSize>
#include <vector>

namespace duovak {

// What an icon image offers: its size and its bits per pixel.
struct IconCandidate {
    QSize size;
    int bitsPerPixel = 0;
};

// The image an icon shows in a cell: the largest (by area) that fits the
// cell, or the smallest when none fits; among equal sizes the deepest; among
// equals the first. `candidates` must not be empty.
size_t chooseIconImage(const std::vector<IconCandidate>& candidates, QSize cell);

} // namespace duovak
