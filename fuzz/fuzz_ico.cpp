// Any bytes given to the icon decoder: a picture that draws at its own
// size, or a clean error with one of the decoder's messages.
#include "controls/error.h"
#include "pictures/decoders.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's PNG reader warns about every broken stream; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto picture = duovak::decodeIcon(bytes);
        QImage cell(97, 97, QImage::Format_RGB32);
        cell.fill(Qt::gray);
        QPainter painter(&cell);
        picture->draw(painter, QRect(QPoint(0, 0), picture->naturalSize()));
    } catch (const duovak::Error& error) {
        const std::string message = error.what();
        if (message != "Icon image is not valid" && message != "Stream read error")
            std::abort();
    }
    return 0;
}
