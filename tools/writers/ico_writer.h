#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace duovak::writers {

// One image of an icon file.
struct IcoImage {
    QImage image;          // its alpha (below 128 = transparent) makes the AND mask
    int bitsPerPixel = 32; // 1, 4, 8 (palette of its own colours), 24 or 32
    bool png = false;      // stored as a PNG stream instead of a bitmap
};

// A complete .ico file with the images in the given order. Throws
// std::invalid_argument for images that cannot be written.
QByteArray writeIco(const std::vector<IcoImage>& images);

} // namespace duovak::writers
