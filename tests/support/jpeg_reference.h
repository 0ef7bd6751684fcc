#pragma once

// Fixtures and an independent reference for the JPEG tests: a plain full
// decode through libjpeg with its defaults, turned upright with Qt's own
// transforms, and photo-like pictures to compress.

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace duovak::jpegfixtures {

// Smooth gradients with a little noise, so every block carries detail.
inline QImage photoLike(int width, int height, unsigned seed = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 28) - 8;
            auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
            line[x] = qRgb(clamp(255 * x / std::max(1, width - 1) + noise),
                           clamp(255 * y / std::max(1, height - 1) - noise),
                           clamp(128 + ((x * 7 + y * 3) % 97) - 48 + noise));
        }
    }
    return image;
}

// Four flat quadrants: red top-left, green top-right, blue bottom-left,
// white bottom-right.
inline QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y,
                           bottom ? (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255))
                                  : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    return image;
}

// Every row of the file, decoded with libjpeg's defaults as stored (no
// orientation applied). CMYK and YCCK are taken as Adobe's inverted inks.
inline QImage fullDecode(const QByteArray& bytes) {
    struct Errors {
        jpeg_error_mgr base;
        std::jmp_buf jump;
    } errors{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr i) {
        std::longjmp(reinterpret_cast<Errors*>(i->err)->jump, 1);
    };
    errors.base.emit_message = [](j_common_ptr, int) {};
    QImage image;
    std::vector<JOCTET> row;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("reference decode failed");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&info, &p, 1);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const JOCTET* s = &row[size_t(x) * size_t(info.output_components)];
            if (cmyk) {
                const unsigned k = s[3];
                line[x] = qRgb(int((s[0] * k + 127) / 255), int((s[1] * k + 127) / 255),
                               int((s[2] * k + 127) / 255));
            } else {
                line[x] = qRgb(s[0], s[1], s[2]);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

// The stored picture turned upright for an EXIF orientation, by Qt.
inline QImage upright(const QImage& stored, int orientation) {
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(quarter).mirrored(true, false);
    case 6:
        return stored.transformed(quarter);
    case 7:
        return stored.transformed(quarter).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

inline QImage asRgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace duovak::jpegfixtures
