// Draws the shipped assets: the board background, the program icon and the
// desktop icons. Run by hand (scripts/generate); the output is kept in the tree.
//
//   duovak_assets_generator [SOURCE_ROOT]
//
// writes SOURCE_ROOT/assets/background{,@2x}.jpg, SOURCE_ROOT/assets/duovak.ico and
// SOURCE_ROOT/packaging/icons/hicolor/*/apps/nl.duovak.Duovak.{png,svg}.
// SOURCE_ROOT defaults to the tree the program was built from.
#include "background_art.h"
#include "drawing/generator.h"
#include "icon_art.h"
#include "writers/ico_writer.h"
#include "writers/jpeg_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace duovak;

// Every size the icon is drawn in.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

void save(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    drawing::writeFile(path, bytes);
    std::printf("%s (%lld bytes)\n", qPrintable(QDir::cleanPath(path)),
                static_cast<long long>(bytes.size()));
}

// The board background, and the same design at twice the resolution for
// displays of twice the density.
void writeBackground(const QString& root) {
    writers::JpegOptions options;
    options.quality = 88;
    options.subsampling = writers::JpegOptions::Subsampling::S444;
    save(root + "/assets/background.jpg", writers::writeJpeg(drawBackground(1), options));
    save(root + "/assets/background@2x.jpg", writers::writeJpeg(drawBackground(2), options));
}

// Up to 32 pixels the icon is pixel art in 16 colours, as the 32-pixel
// program icon always was; it uses only the palette's colours, which this
// checks, so nothing is lost to the 4 bits.
constexpr int kLargestPixelArt = 32;

QImage pixelArtIcon(int size) {
    const QImage image = paintIcon(size, false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            if (qAlpha(pixel) != 255 || std::find(kIconPalette.begin(), kIconPalette.end(),
                                                  pixel | 0xFF000000u) == kIconPalette.end())
                throw std::runtime_error("icon pixel outside the 16-colour palette");
        }
    return image;
}

QImage iconAt(int size) {
    return size <= kLargestPixelArt ? pixelArtIcon(size) : paintIcon(size, true);
}

// The program icon at every size it is drawn in, so docks and task switchers
// pick a sharp one: the 16-colour pixel art up to 32, the same design smooth
// in true colour above (PNG-compressed at 256, as icon files keep that size).
void writeProgramIcon(const QString& root) {
    std::vector<writers::IcoImage> images;
    for (int size : kIconSizes) {
        if (size <= kLargestPixelArt)
            images.push_back({iconAt(size), 4, false});
        else
            images.push_back({iconAt(size), 32, size == 256});
    }
    save(root + "/assets/duovak.ico", writers::writeIco(images));
}

void writeDesktopIcons(const QString& root) {
    const QString dir = root + "/packaging/icons/hicolor";
    for (int size : kIconSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!iconAt(size).save(&buffer, "PNG"))
            throw std::runtime_error("cannot encode PNG");
        save(QStringLiteral("%1/%2x%2/apps/nl.duovak.Duovak.png").arg(dir).arg(size), png);
    }
    save(dir + "/scalable/apps/nl.duovak.Duovak.svg",
         drawing::toSvg(iconDrawing(), 256, 256).toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    return drawing::runGenerator(argc, argv, "duovak_assets_generator",
                                 QStringLiteral(DUOVAK_SOURCE_ROOT), [](const QString& root) {
                                     writeBackground(root);
                                     writeProgramIcon(root);
                                     writeDesktopIcons(root);
                                 });
}
