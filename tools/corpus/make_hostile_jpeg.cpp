// Writes a JPEG file made to hurt a decoder, for the fuzz seeds and the
// end-to-end tests: a progressive photo of the given size whose last scan is
// repeated, or followed by scans without data.
//
//   make_hostile_jpeg repeat|empty WIDTHxHEIGHT COUNT OUT
#include "writers/jpeg_writer.h"

#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 5 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 ||
        height <= 0 ||
        (std::strcmp(argv[1], "repeat") != 0 && std::strcmp(argv[1], "empty") != 0)) {
        std::fprintf(stderr, "usage: %s repeat|empty WIDTHxHEIGHT COUNT OUT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[3]);
    // Soft colour with some texture, so every scan carries data.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    duovak::writers::JpegOptions options;
    options.progressive = true;
    const QByteArray photo = duovak::writers::writeJpeg(image, options);
    const QByteArray file = std::strcmp(argv[1], "repeat") == 0
                                ? duovak::writers::withRepeatedLastScan(photo, count)
                                : duovak::writers::withEmptyScans(photo, count);
    QFile out(QString::fromLocal8Bit(argv[4]));
    if (file.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return 1;
    return 0;
}
