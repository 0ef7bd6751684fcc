/*
 * Finds the orientation in an EXIF block and turns it into coordinate arithmetic. The parser reads
 * the first directory only, checks offsets against the block's length before following them, and
 * answers 1 for whatever it cannot accept. The mapping runs from the displayed picture back to the
 * stored one, so a decoder can ask which stored pixel to fetch.
 */
#include "pictures/jpeg/exif_orientation.h"

#include <cstring>

namespace duovak {

int exifOrientation(const unsigned char* data, size_t size) {
    if (!data || size < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* tiff = data + 6;
    const size_t length = size - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return 1;
    auto u16 = [&](size_t at) -> unsigned {
        return little ? unsigned(tiff[at]) | unsigned(tiff[at + 1]) << 8
                      : unsigned(tiff[at]) << 8 | unsigned(tiff[at + 1]);
    };
    auto u32 = [&](size_t at) -> size_t {
        return little ? size_t(u16(at)) | size_t(u16(at + 2)) << 16
                      : size_t(u16(at)) << 16 | size_t(u16(at + 2));
    };
    if (u16(2) != 42)
        return 1;
    const size_t ifd = u32(4);
    // Comparing first keeps the subtraction from wrapping below zero, and nothing is added to an
    // offset taken from the file.
    if (ifd > length || length - ifd < 2)
        return 1;
    const size_t entries = u16(ifd);
    for (size_t e = 0; e < entries; ++e) {
        const size_t at = ifd + 2 + 12 * e;
        if (at > length || length - at < 12)
            return 1;
        if (u16(at) != 0x0112)
            continue;
        // SHORT, one value, held in the first half of the value field.
        if (u16(at + 2) != 3 || u32(at + 4) != 1)
            return 1;
        // Big-endian bytes 00 06 00 00 give 6 here; a 32-bit read would give 0x60000.
        const unsigned value = u16(at + 8);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

QSize orientedSize(int orientation, QSize stored) {
    return swapsAxes(orientation) ? stored.transposed() : stored;
}

QPoint storedPoint(int orientation, QPoint oriented, QSize stored) {
    const int x = oriented.x();
    const int y = oriented.y();
    const int w = stored.width();
    const int h = stored.height();
    // For 5 to 8, x runs below h and y below w. With 4x3 stored and orientation 6, the shown
    // corner (0, 0) takes stored (0, 2), the bottom left.
    switch (orientation) {
    case 2:
        return {w - 1 - x, y}; // mirrored left to right
    case 3:
        return {w - 1 - x, h - 1 - y}; // turned half round
    case 4:
        return {x, h - 1 - y}; // mirrored top to bottom
    case 5:
        return {y, x}; // transposed
    case 6:
        return {y, h - 1 - x}; // to be turned a quarter clockwise
    case 7:
        return {w - 1 - y, h - 1 - x}; // transversed
    case 8:
        return {w - 1 - y, x}; // to be turned a quarter anticlockwise
    default:
        return {x, y};
    }
}

} // namespace duovak
