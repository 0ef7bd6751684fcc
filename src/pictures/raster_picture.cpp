/*
 * Draws an image scaled to the target's size in device pixels and keeps the last scaled copy. Both
 * prepare and draw go through scaledTo, so a draw at the prepared size samples nothing again.
 */
#include "pictures/raster_picture.h"

#include "pictures/sampling.h"

#include <QPainter>

namespace duovak {

RasterPicture::RasterPicture(Kind kind, QImage image) : kind_(kind), image_(std::move(image)) {
    // Bitmaps are opaque whatever their alpha bits say.
    if (kind_ == Kind::Bitmap && image_.hasAlphaChannel())
        image_ = image_.convertToFormat(QImage::Format_RGB32);
}

void RasterPicture::prepare(QSize deviceSize) {
    scaledTo(deviceSize);
}

const QImage& RasterPicture::scaledTo(QSize deviceSize) const {
    if (scaled_.size() != deviceSize)
        scaled_ = sampleImage(image_, deviceSize);
    return scaled_;
}

void RasterPicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty() || image_.isNull())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A target 100 wide at a ratio of 1.5 needs 150 device pixels.
    const QSize device(qRound(target.width() * dpr), qRound(target.height() * dpr));
    QImage scaled = scaledTo(device);
    // Set on a copy, so the kept image is not changed.
    scaled.setDevicePixelRatio(dpr);
    painter.drawImage(target.topLeft(), scaled);
}

} // namespace duovak
