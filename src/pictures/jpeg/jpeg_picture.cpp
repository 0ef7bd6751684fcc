/*
 * Draws a JPEG from pixels decoded for the exact device size, never scaling them itself. Both
 * prepare and draw pass that size to the prepared image, whose callback runs the sampled decode.
 * Until a result is there, draw paints nothing, and a decode's error is reported at most once.
 */
#include "pictures/jpeg/jpeg_picture.h"

#include "pictures/loading/draw_reports.h"

#include <QPainter>

namespace duovak {

// The callbacks hold their own share of the bytes and a copy of the header, so neither touches
// this object.
JpegPicture::JpegPicture(std::shared_ptr<const ByteSource> bytes, const JpegHeader& header)
    : header_(header),
      image_(
          [bytes = std::move(bytes)](QSize size, const std::atomic<bool>& cancelled) {
              DecodedImage decoded = decodeJpegSampled(*bytes, size, &cancelled);
              return RenderedImage{std::move(decoded.image), std::move(decoded.error)};
          },
          [header](QSize size) { return header.decodeMemory(size); }) {}

void JpegPicture::setWorkers(PictureWorkers workers) {
    reports_ = workers.reports;
    image_.setQueue(workers.queue, watchersHandle());
}

void JpegPicture::prepare(QSize deviceSize) {
    image_.prepare(deviceSize);
}

bool JpegPicture::opaque() const {
    // Only what has been decoded hides what lies beneath.
    const RenderedImage* decoded = image_.finished();
    return decoded && !decoded->image.isNull();
}

void JpegPicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A target 101 wide at a ratio of 1.5 asks for 152 pixels.
    const QSize device(qRound(target.width() * dpr), qRound(target.height() * dpr));
    // Not decoded yet: nothing now, a repaint when it is.
    const RenderedImage* decoded = image_.get(device);
    if (!decoded)
        return;
    if (!decoded->error.empty() && !reported_) {
        reported_ = true;
        if (reports_)
            reports_->reportLater(decoded->error);
    }
    if (decoded->image.isNull())
        return;
    QImage image = decoded->image;
    // Without the ratio those 152 pixels would cover 152 logical units instead of about 101.
    image.setDevicePixelRatio(dpr);
    painter.drawImage(target.topLeft(), image);
}

} // namespace duovak
