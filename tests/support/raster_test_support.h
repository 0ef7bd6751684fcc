#pragma once

// Helpers for the bitmap and icon decoder tests.
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/dib/bitmap_picture.h"
#include "pictures/raster_picture.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <functional>
#include <string>

namespace duovak::testing {

using DecodeFunction = std::function<std::unique_ptr<Picture>(const QByteArray&)>;

// The decoded image of a raster picture.
inline QImage rasterImage(const Picture& picture) {
    if (const auto* bitmap = dynamic_cast<const BitmapPicture*>(&picture))
        return bitmap->imageAt(bitmap->naturalSize());
    return dynamic_cast<const RasterPicture&>(picture).image();
}

// The message a decoder fails with, or empty when it succeeds.
inline std::string failureOf(const DecodeFunction& decode, const QByteArray& bytes) {
    try {
        decode(bytes);
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline void put16(QByteArray& bytes, qsizetype at, quint32 value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Number of pixels whose colours (alpha left out) differ.
inline int rgbDifferences(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            if ((x.pixel(column, row) & 0xFFFFFFu) != (y.pixel(column, row) & 0xFFFFFFu))
                ++count;
    return count;
}

} // namespace duovak::testing
