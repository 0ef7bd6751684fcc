// Writes a JPEG file made to hurt a decoder, for the fuzz seeds and the
// end-to-end tests: a progressive photo of the given size whose last scan is
// repeated, or followed by scans without data, or whose first COUNT luma AC
// coefficients each come in a scan of their own (thin: every scan covers
// every luma block, and changes one coefficient of each; textured: the same
// scans over a textured picture, so that each of them carries data too).
//
//   make_hostile_jpeg repeat|empty|thin|textured WIDTHxHEIGHT COUNT OUT
#include "writers/jpeg_writer.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 5 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 ||
        height <= 0 ||
        (std::strcmp(argv[1], "repeat") != 0 && std::strcmp(argv[1], "empty") != 0 &&
         std::strcmp(argv[1], "thin") != 0 && std::strcmp(argv[1], "textured") != 0)) {
        std::fprintf(stderr, "usage: %s repeat|empty|thin|textured WIDTHxHEIGHT COUNT OUT\n",
                     argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[3]);
    // Soft colour with some texture, so every scan carries data; the thin
    // file is of one colour, so that its scans cost a few bytes each (the
    // work they give a decoder is over every block all the same).
    const bool thin = std::strcmp(argv[1], "thin") == 0;
    const bool textured = std::strcmp(argv[1], "textured") == 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           thin ? qRgb(90, 140, 200)
                                : qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    duovak::writers::JpegOptions options;
    options.progressive = true;
    // A photo's middling quality: 3000 x 2000 of this texture come to 1 MB.
    if (textured)
        options.quality = 80;
    if (thin || textured) {
        // The DC of all, luma's coefficients 1..count alone, then the rest
        // of luma and each chroma component's AC in one scan each.
        const int single = std::clamp(count, 0, 62);
        options.scans.push_back({{0, 1, 2}, 0, 0, 0, 0});
        for (int k = 1; k <= single; ++k)
            options.scans.push_back({{0}, k, k, 0, 0});
        options.scans.push_back({{0}, single + 1, 63, 0, 0});
        options.scans.push_back({{1}, 1, 63, 0, 0});
        options.scans.push_back({{2}, 1, 63, 0, 0});
    }
    const QByteArray photo = duovak::writers::writeJpeg(image, options);
    const QByteArray file = thin || textured ? photo
                            : std::strcmp(argv[1], "repeat") == 0
                                ? duovak::writers::withRepeatedLastScan(photo, count)
                                : duovak::writers::withEmptyScans(photo, count);
    QFile out(QString::fromLocal8Bit(argv[4]));
    if (file.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return 1;
    return 0;
}
