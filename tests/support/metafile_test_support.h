#pragma once

// Helpers shared by the metafile tests: decode bytes and draw them.
#include "core/error.h"
#include "pictures/decoders.h"
#include "writers/metafile_writer.h"

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

namespace duovak::test {

// `records` harmless records, then one polygon that claims more points than
// its bytes hold: only a walk over the whole file finds it.
inline QByteArray lyingMetafile(int records) {
    using namespace writers;
    EmfWriter emf(QRect(0, 0, 100, 50), QRect(0, 0, 3125, 1563));
    for (int i = 0; i < records; ++i)
        emf.setBkMode(i % 2 + 1);
    Bytes polygon;
    polygon.i32(0).i32(0).i32(10).i32(10).u32(1000);
    emf.raw(gdi::EMR_POLYGON, polygon.data());
    return emf.finish();
}

inline std::unique_ptr<Picture> decodeOrFail(const QByteArray& bytes, std::string* error) {
    try {
        return decodeMetafile(bytes);
    } catch (const Error& e) {
        *error = e.what();
        return nullptr;
    }
}

// The picture drawn into a transparent image, filling it.
inline QImage drawInto(const Picture& picture, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

inline int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

} // namespace duovak::test
