/*
 * Resamples a picture by copying whole 32-bit pixels, never blending: the source column for each
 * output column is worked out once, then reused for every row.
 */
#include "pictures/sampling.h"

#include <QColorSpace>
#include <vector>

namespace duovak {

QImage sampleImage(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return {};
    if (image.size() == size)
        return image;
    QImage source = image;
    // The copy loop reads pixels as quint32, so other depths are converted first, keeping alpha if
    // there is any.
    if (source.depth() != 32)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    QImage result(size, source.format());
    if (result.isNull())
        return {};
    std::vector<int> columns(size_t(size.width()));
    // Shrinking width 5 to 2 keeps source columns 1 and 3.
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = sampleIndex(x, size.width(), source.width());
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(
            source.constScanLine(sampleIndex(y, size.height(), source.height())));
        auto* out = reinterpret_cast<quint32*>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            out[x] = in[columns[size_t(x)]];
    }
    result.setColorSpace(source.colorSpace());
    return result;
}

} // namespace duovak
