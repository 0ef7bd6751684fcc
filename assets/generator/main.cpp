// Draws the shipped assets: the board background, the program icon and the
// desktop icons. Run by hand (scripts/generate); the output is kept in the tree.
//
//   duovak_assets_generator [SOURCE_ROOT]
//
// writes SOURCE_ROOT/assets/background.jpg, SOURCE_ROOT/assets/duovak.ico and
// SOURCE_ROOT/packaging/icons/hicolor/*/apps/nl.duovak.Duovak.{png,svg}.
// SOURCE_ROOT defaults to the tree the program was built from.
#include "background_art.h"
#include "icon_art.h"
#include "writers/jpeg_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace duovak;

void save(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("%s (%lld bytes)\n", qPrintable(QDir::cleanPath(path)),
                static_cast<long long>(bytes.size()));
}

void writeBackground(const QString& root) {
    writers::JpegOptions options;
    options.quality = 88;
    options.subsampling = writers::JpegOptions::Subsampling::S444;
    save(root + "/assets/background.jpg", writers::writeJpeg(drawBackground(), options));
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
    // Painting needs no window system; the offscreen platform keeps it headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DUOVAK_SOURCE_ROOT);
    try {
        writeBackground(root);
        writeDesktopIcons(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "duovak_assets_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
