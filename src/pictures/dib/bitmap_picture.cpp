#include "pictures/dib/bitmap_picture.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace duovak {

namespace {

// A cell, the dialog's preview and a second screen's density at once.
constexpr size_t KeptSizes = 4;

// `count` bytes at `offset`, or BytesEnded where the file gives fewer.
void readExactly(const ByteSource& file, qint64 offset, char* buffer, qint64 count) {
    while (count > 0) {
        const qint64 got = file.readAt(offset, buffer, count);
        if (got <= 0)
            throw BytesEnded{};
        offset += got;
        buffer += got;
        count -= got;
    }
}

} // namespace

BitmapPicture::BitmapPicture(std::shared_ptr<const ByteSource> file, const DibHeader& header,
                             std::vector<QRgb> palette, qint64 pixelsAt, qint64 pixelBytes)
    : pixels_(std::make_shared<Pixels>()),
      image_([pixels = pixels_](QSize size, const std::atomic<bool>&) {
          return RenderedImage{pixels->imageAt(size), {}};
      }) {
    pixels_->file = std::move(file);
    pixels_->header = header;
    pixels_->palette = std::move(palette);
    pixels_->at = pixelsAt;
    pixels_->bytes = pixelBytes;
}

QImage BitmapPicture::Pixels::decode(QSize deviceSize) const {
    // The pixels were checked when the file was read, so this fails only
    // for memory or a file changed since.
    try {
        if (const char* data = file->data()) {
            const DibPixels pixels{reinterpret_cast<const uchar*>(data) + at, bytes};
            return decodeDibPixels(header, palette, pixels, false, deviceSize);
        }
        if (header.rle()) {
            // A stream is read whole; it is no larger than its file.
            QByteArray stream(qsizetype(bytes), Qt::Uninitialized);
            readExactly(*file, at, stream.data(), bytes);
            const DibPixels pixels{reinterpret_cast<const uchar*>(stream.constData()), bytes};
            return decodeDibPixels(header, palette, pixels, false, deviceSize);
        }
        // Of uncompressed rows, only those drawn are read.
        const qint64 stride = header.stride();
        QByteArray row(qsizetype(stride), Qt::Uninitialized);
        return decodeDibRows(
            header, palette,
            [&](int fileRow) {
                readExactly(*file, at + stride * fileRow, row.data(), stride);
                return reinterpret_cast<const uchar*>(row.constData());
            },
            false, deviceSize);
    } catch (const DibInvalid&) {
        return {};
    } catch (const BytesEnded&) {
        return {};
    }
}

QImage BitmapPicture::Pixels::imageAt(QSize deviceSize) {
    if (deviceSize.isEmpty())
        return {};
    const std::lock_guard lock(mutex);
    auto found = std::find_if(decoded.begin(), decoded.end(),
                              [&](const QImage& image) { return image.size() == deviceSize; });
    if (found != decoded.end()) {
        std::rotate(decoded.begin(), found, found + 1);
        return decoded.front();
    }
    QImage image = decode(deviceSize);
    if (image.isNull())
        return {};
    if (decoded.size() == KeptSizes)
        decoded.pop_back();
    decoded.insert(decoded.begin(), std::move(image));
    return decoded.front();
}

void BitmapPicture::setWorkers(PictureWorkers workers) {
    image_.setQueue(workers.queue, watchersHandle());
}

void BitmapPicture::prepare(QSize deviceSize) {
    image_.prepare(deviceSize);
}

bool BitmapPicture::opaque() const {
    const RenderedImage* decoded = image_.finished();
    return decoded && !decoded->image.isNull();
}

void BitmapPicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device(qRound(target.width() * dpr), qRound(target.height() * dpr));
    const RenderedImage* decoded = image_.get(device);
    QImage image;
    if (decoded)
        image = decoded->image;
    else if (!pixels_->header.rle())
        // Not decoded yet, but uncompressed rows cost only those drawn: read
        // here rather than shown blank.
        image = pixels_->imageAt(device);
    // Else nothing now, a repaint once the stream is decoded.
    if (image.isNull())
        return;
    image.setDevicePixelRatio(dpr);
    painter.drawImage(target.topLeft(), image);
}

} // namespace duovak
