// Draws the shipped assets: the board background, the program icon and the
// desktop icons. Run by hand (scripts/generate); the output is kept in the tree.
//
//   duovak_assets_generator [SOURCE_ROOT]
//
// writes SOURCE_ROOT/assets/background.jpg, SOURCE_ROOT/assets/duovak.ico and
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

void save(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    drawing::writeFile(path, bytes);
    std::printf("%s (%lld bytes)\n", qPrintable(QDir::cleanPath(path)),
                static_cast<long long>(bytes.size()));
}

void writeBackground(const QString& root) {
    writers::JpegOptions options;
    options.quality = 88;
    options.subsampling = writers::JpegOptions::Subsampling::S444;
    save(root + "/assets/background.jpg", writers::writeJpeg(drawBackground(), options));
}

// The program icon: 32 x 32 in 16 colours. The pixel art uses only the
// palette's colours, which this checks, so nothing is lost to the 4 bits.
void writeProgramIcon(const QString& root) {
    const QImage image = paintIcon(32, false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            if (qAlpha(pixel) != 255 || std::find(kIconPalette.begin(), kIconPalette.end(),
                                                  pixel | 0xFF000000u) == kIconPalette.end())
                throw std::runtime_error("icon pixel outside the 16-colour palette");
        }
    save(root + "/assets/duovak.ico", writers::writeIco({{image, 4, false}}));
}

void writeDesktopIcons(const QString& root) {
    const QString dir = root + "/packaging/icons/hicolor";
    for (int size : {32, 48, 128, 256}) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The 32-pixel one is the pixel art of the program icon itself.
        if (!paintIcon(size, size != 32).save(&buffer, "PNG"))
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
