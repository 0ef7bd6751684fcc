#include "pictures/dib/bitmap_picture.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace duovak {

namespace {

// A cell, the dialog's preview and a second screen's density at once.
constexpr size_t KeptSizes = 4;

} // namespace

BitmapPicture::BitmapPicture(QByteArray file, const DibHeader& header, std::vector<QRgb> palette,
                             qint64 pixelsAt, qint64 pixelBytes)
    : file_(std::move(file)), header_(header), palette_(std::move(palette)), pixelsAt_(pixelsAt),
      pixelBytes_(pixelBytes) {}

QImage BitmapPicture::imageAt(QSize deviceSize) const {
    if (deviceSize.isEmpty())
        return {};
    const std::lock_guard lock(mutex_);
    auto found = std::find_if(decoded_.begin(), decoded_.end(),
                              [&](const QImage& image) { return image.size() == deviceSize; });
    if (found != decoded_.end()) {
        std::rotate(decoded_.begin(), found, found + 1);
    } else {
        // The pixels were checked when the file was read, so this cannot fail
        // but for memory.
        QImage image;
        try {
            const DibPixels pixels{reinterpret_cast<const uchar*>(file_.constData()) + pixelsAt_,
                                   pixelBytes_};
            image = decodeDibPixels(header_, palette_, pixels, false, deviceSize);
        } catch (const DibInvalid&) {
            return {};
        } catch (const BytesEnded&) {
            return {};
        }
        if (decoded_.size() == KeptSizes)
            decoded_.pop_back();
        decoded_.insert(decoded_.begin(), std::move(image));
    }
    return decoded_.front();
}

void BitmapPicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device(qRound(target.width() * dpr), qRound(target.height() * dpr));
    QImage image = imageAt(device);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(dpr);
    painter.drawImage(target.topLeft(), image);
}

} // namespace duovak
