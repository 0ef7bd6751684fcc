// Any bytes through the metafile decoder, then a draw into a cell-sized
// image: no crash, no hang, no unbounded allocation, only our messages.
#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/fitting.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Fontconfig keeps allocations of its own for the life of the process; they
// are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // What Qt sets up once in a process (its painter's defaults, the fonts,
    // the hatch patterns, the thread pool its image work uses, the event
    // loop's first pass) is set up before the first input: else that input
    // seems to keep memory, and libFuzzer runs it again to look for a leak.
    // What an input itself keeps is still found.
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.drawLine(0, 0, 7, 7);
    painter.fillRect(image.rect(), QBrush(Qt::black, Qt::CrossPattern));
    painter.fillRect(image.rect(), QLinearGradient(0, 0, 0, 256)); // filled by the pool's threads
    painter.drawText(0, 7, QStringLiteral("x"));
    painter.end();
    QCoreApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto picture = duovak::decodeMetafile(bytes);
        const QSize cell = duovak::fitPicture(picture->naturalSize(), QSize(97, 97));
        QImage image(QSize(97, 97), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture->draw(painter, QRect(QPoint(0, 0), cell));
        picture->draw(painter, QRect(0, 0, 13, 7)); // a second size: a new rendering
    } catch (const duovak::Error& e) {
        if (std::strcmp(e.what(), "Metafile is not valid") != 0 &&
            std::strcmp(e.what(), "Stream read error") != 0)
            std::abort();
    }
    // Between two inputs Qt's timers run, as the program's event loop runs
    // them between two events: its font cache lets go of the fonts and
    // glyph metrics no text uses any more only from a timer.
    QCoreApplication::processEvents();
    return 0;
}
