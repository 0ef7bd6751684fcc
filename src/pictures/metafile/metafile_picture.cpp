#include "pictures/metafile/metafile_picture.h"

#include "pictures/decoders.h"
#include "pictures/metafile/metafile_player.h"

#include <QPainter>
#include <cmath>

namespace duovak {

MetafilePicture::MetafilePicture(QByteArray bytes, metafile::Playback playback)
    : bytes_(std::move(bytes)), playback_(std::move(playback)) {}

QImage MetafilePicture::render(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const QRectF& frame = playback_.frame;
    if (frame.width() <= 0 || frame.height() <= 0 || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return image;
    const double sx = size.width() / frame.width();
    const double sy = size.height() / frame.height();
    const QTransform deviceToTarget(sx, 0, 0, sy, -frame.left() * sx, -frame.top() * sy);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    metafile::Player player(bytes_, playback_.layout, &painter, deviceToTarget, playback_.initial);
    try {
        player.play();
    } catch (const metafile::BadRecord&) {
        // Checked at load; a draw never fails. What was drawn stays.
    }
    return image;
}

const QImage& MetafilePicture::cached(QSize deviceSize) const {
    if (cache_.size() != deviceSize)
        cache_ = render(deviceSize);
    return cache_;
}

void MetafilePicture::prepare(QSize deviceSize) {
    if (!deviceSize.isEmpty())
        cached(deviceSize);
}

void MetafilePicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device(int(std::lround(target.width() * dpr)),
                       int(std::lround(target.height() * dpr)));
    const QImage& image = cached(device);
    if (!image.isNull())
        painter.drawImage(target, image);
}

std::unique_ptr<Picture> decodeMetafile(const QByteArray& bytes) {
    metafile::Playback playback = metafile::planPlayback(bytes);
    return std::make_unique<MetafilePicture>(bytes, std::move(playback));
}

} // namespace duovak
