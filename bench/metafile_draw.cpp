// Load and draw times of metafiles: the files named on the command line, or
// writer-made pictures of growing size. A first draw plays the records; a
// repaint at the same size only copies the cached image.
#include "pictures/decoders.h"
#include "pictures/fitting.h"
#include "writers/metafile_writer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

using namespace duovak::writers;

// The same count gives the same bytes in each run, since colours, positions and shape kinds all
// come from the loop index. Each shape brings its own brush, so records grow in step with the
// count.
QByteArray clipArt(int shapes) {
    EmfWriter w(QRect(0, 0, 1000, 1000), QRect(0, 0, 31250, 31250));
    w.selectObject(w.createFont(-40, QStringLiteral("Sans Serif")));
    for (int i = 0; i < shapes; ++i) {
        const auto brush =
            w.createBrush(gdi::BS_SOLID, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        w.selectObject(brush);
        // For i = 10, x is 970 % 900 = 70, y is 610 and i % 4 is 2, a rounded rectangle. Both stay
        // below 900, which keeps the ellipses, polygons and rectangles within the 1000 by 1000
        // bounds.
        const int x = i * 97 % 900, y = i * 61 % 900;
        switch (i % 4) {
        case 0:
            w.ellipse(QRect(x, y, 100, 80));
            break;
        case 1:
            w.polygon({{x, y}, {x + 100, y + 20}, {x + 40, y + 90}});
            break;
        case 2:
            w.roundRect(QRect(x, y, 90, 60), QSize(20, 20));
            break;
        default:
            w.textOut(QPoint(x, y), QStringLiteral("Duovak"), {20, 20, 20, 20, 20, 20});
        }
        w.deleteObject(brush);
    }
    return w.finish();
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

// Prints one line per picture. When decoding throws, that line carries the exception's text
// instead of timings, and the caller goes on to the next picture.
void measure(const QString& name, const QByteArray& bytes) {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<duovak::Picture> picture;
    try {
        picture = duovak::decodeMetafile(bytes);
    } catch (const std::exception& e) {
        std::printf("%-28s %s\n", qPrintable(name), e.what());
        return;
    }
    const qint64 load = t.nsecsElapsed();
    // Returns the mean nanoseconds per draw. The image and painter are set up before the timer
    // starts, and an empty size still gets a 1x1 image so that the painter has something to paint
    // on.
    auto drawTime = [&](QSize size, int times) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QElapsedTimer d;
        d.start();
        for (int i = 0; i < times; ++i)
            picture->draw(painter, QRect(QPoint(0, 0), size));
        return d.nsecsElapsed() / times;
    };
    const QSize cell = duovak::fitPicture(picture->naturalSize(), QSize(97, 97));
    // Must run before the repaint timing: both use the same picture object and size, so this draw
    // fills the cache that the next hundred copy from.
    const qint64 first = drawTime(cell, 1);
    const qint64 repaint = drawTime(cell, 100);
    const qint64 natural = drawTime(picture->naturalSize(), 1);
    std::printf("%-28s %8lld B  load %7.2f ms  first cell draw %7.2f ms  repaint %6.3f ms  "
                "natural %4dx%-4d %7.2f ms\n",
                qPrintable(name), static_cast<long long>(bytes.size()), ms(load), ms(first),
                ms(repaint), picture->naturalSize().width(), picture->naturalSize().height(),
                ms(natural));
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            QFile f(QString::fromLocal8Bit(argv[i]));
            if (f.open(QIODevice::ReadOnly))
                measure(QFileInfo(f).fileName(), f.readAll());
        }
        return 0;
    }
    for (int shapes : {100, 1000, 10000, 50000})
        measure(QStringLiteral("writer clip art, %1 shapes").arg(shapes), clipArt(shapes));
    return 0;
}
