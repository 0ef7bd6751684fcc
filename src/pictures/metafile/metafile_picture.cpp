/*
 * Plays a planned metafile into an image and paints that image. Decoding plans the playback first,
 * from bytes that may still lack bitmap pixels, and the picture then keeps bytes and plan
 * together, unchanged, for every later render. Rendering asks for the complete bytes, so the
 * missing pixels are read at that point.
 */
#include "pictures/metafile/metafile_picture.h"

#include "pictures/decoders.h"
#include "pictures/metafile/metafile_player.h"

#include <QPainter>
#include <cmath>

namespace duovak {

// The callback holds its own share of the plan instead of `this`, so bytes and playback live as
// long as it does. `plan_` must be initialised before `image_`, which copies it.
MetafilePicture::MetafilePicture(std::shared_ptr<metafile::MetafileBytes> bytes,
                                 metafile::Playback playback)
    : plan_(std::make_shared<const Plan>(Plan{std::move(bytes), std::move(playback)})),
      image_([plan = plan_](QSize size, const std::atomic<bool>&) {
          return RenderedImage{render(*plan, size), {}};
      }) {}

QImage MetafilePicture::render(QSize size) const {
    return render(*plan_, size);
}

QImage MetafilePicture::render(const Plan& plan, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const QRectF& frame = plan.playback.frame;
    // Guards the divisions below; such a frame gives a fully transparent image.
    if (frame.width() <= 0 || frame.height() <= 0 || !std::isfinite(frame.width()) ||
        !std::isfinite(frame.height()))
        return image;
    const double sx = size.width() / frame.width();
    const double sy = size.height() / frame.height();
    // Moves the frame's corner to the origin and scales each axis by itself. A frame from 50 to
    // 250 on a 400 pixel wide image has `sx` 2 and an offset of -100, so 50 lands on 0 and 250 on
    // 400.
    const QTransform deviceToTarget(sx, 0, 0, sy, -frame.left() * sx, -frame.top() * sy);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    metafile::Player player(plan.bytes->complete(), plan.playback.layout, &painter, deviceToTarget,
                            plan.playback.initial, &plan.playback.lineRuns);
    try {
        player.play();
    } catch (const metafile::BadRecord&) {
        // Checked at load; a draw never fails. What was drawn stays.
    }
    return image;
}

void MetafilePicture::setWorkers(PictureWorkers workers) {
    image_.setQueue(workers.queue, watchersHandle());
}

void MetafilePicture::prepare(QSize deviceSize) {
    image_.prepare(deviceSize);
}

void MetafilePicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rendered in device pixels, then drawn into the logical target: a width of 101 at a ratio of
    // 1.5 asks for 152 pixels.
    const QSize device(int(std::lround(target.width() * dpr)),
                       int(std::lround(target.height() * dpr)));
    // Not played yet: nothing now, a repaint when it is.
    const RenderedImage* rendered = image_.get(device);
    if (rendered && !rendered->image.isNull())
        painter.drawImage(target, rendered->image);
}

namespace {

// An Error raised while planning passes to the caller, and no picture is made.
std::unique_ptr<Picture> decode(std::shared_ptr<metafile::MetafileBytes> bytes) {
    metafile::Playback playback = metafile::planPlayback(bytes->checked());
    return std::make_unique<MetafilePicture>(std::move(bytes), std::move(playback));
}

} // namespace

std::unique_ptr<Picture> decodeMetafile(const QByteArray& bytes) {
    return decode(std::make_shared<metafile::MetafileBytes>(bytes));
}

std::unique_ptr<Picture> decodeMetafileFile(std::shared_ptr<const ByteSource> file) {
    return decode(metafile::MetafileBytes::read(std::move(file)));
}

} // namespace duovak
