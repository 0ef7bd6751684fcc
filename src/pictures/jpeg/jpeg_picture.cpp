#include "pictures/jpeg/jpeg_picture.h"

#include "pictures/draw_reports.h"

#include <QPainter>

namespace duovak {

namespace {

std::shared_ptr<DecodeJob> makeJob(const QByteArray& bytes, QSize size) {
    // The job holds its own reference to the bytes (shared, not copied).
    return std::make_shared<DecodeJob>([bytes, size](const std::atomic<bool>& cancelled) {
        return decodeJpegSampled(bytes, size, &cancelled);
    });
}

} // namespace

JpegPicture::JpegPicture(QByteArray bytes, const JpegHeader& header)
    : bytes_(std::move(bytes)), header_(header) {}

JpegPicture::~JpegPicture() {
    if (job_)
        job_->cancel();
}

void JpegPicture::prepare(QSize deviceSize) {
    if (deviceSize.isEmpty() || (job_ && jobSize_ == deviceSize))
        return;
    if (job_)
        job_->cancel();
    job_ = makeJob(bytes_, deviceSize);
    jobSize_ = deviceSize;
    DecodeQueue::instance().post(job_);
}

std::shared_ptr<DecodeJob> JpegPicture::jobFor(QSize deviceSize) const {
    if (!job_ || jobSize_ != deviceSize) {
        // Another size than prepared (the density changed): decode it here,
        // never showing the picture at a wrong size.
        if (job_)
            job_->cancel();
        job_ = makeJob(bytes_, deviceSize);
        jobSize_ = deviceSize;
    }
    return job_;
}

bool JpegPicture::opaque() const {
    return !(job_ && job_->done() && job_->result().image.isNull());
}

bool JpegPicture::ready(QSize deviceSize) const {
    return job_ && jobSize_ == deviceSize && job_->done();
}

void JpegPicture::draw(QPainter& painter, const QRect& target) const {
    if (target.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize device(qRound(target.width() * dpr), qRound(target.height() * dpr));
    // Waits for a worker that has started it, or decodes here if none has.
    const DecodedImage& decoded = jobFor(device)->result();
    if (!decoded.error.empty() && !reported_) {
        reported_ = true;
        reportLater(decoded.error);
    }
    if (decoded.image.isNull())
        return;
    QImage image = decoded.image;
    image.setDevicePixelRatio(dpr);
    painter.drawImage(target.topLeft(), image);
}

} // namespace duovak
