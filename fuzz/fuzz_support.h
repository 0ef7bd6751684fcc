#pragma once

// What the bitmap and icon fuzz targets share: a Qt that paints without a
// window system, and the check that a decoder either gives a picture that
// draws into a board cell or fails with one of its own messages.
#include "core/error.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace duovak::fuzz {

// For LLVMFuzzerInitialize. `quiet` drops Qt's own warnings, for targets
// whose Qt readers warn about every broken stream.
inline void startOffscreenQt(int* argc, char*** argv, bool quiet = false) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (quiet)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
}

// Runs `decode` on the bytes and draws the picture into a grey 97 x 97 cell
// at the size `place` gives for its natural size, then at another size. An error must carry
// `invalidMessage` or "Stream read error"; any other message aborts.
template <typename Decode, typename Place>
void decodeAndDrawInCell(const std::uint8_t* data, std::size_t size, Decode decode, Place place,
                         const std::string& invalidMessage) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const std::unique_ptr<Picture> picture = decode(bytes);
        QImage cell(97, 97, QImage::Format_RGB32);
        cell.fill(Qt::gray);
        QPainter painter(&cell);
        picture->draw(painter, QRect(QPoint(0, 0), place(picture->naturalSize(), cell.size())));
        picture->draw(painter, QRect(0, 0, 13, 7)); // a second size: a second decode
    } catch (const Error& error) {
        const std::string message = error.what();
        if (message != invalidMessage && message != "Stream read error")
            std::abort();
    }
}

} // namespace duovak::fuzz
