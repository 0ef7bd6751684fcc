#pragma once

#include "pictures/decode_queue.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <memory>

namespace duovak {

// A JPEG picture: all of the file's bytes and its header. The pixels are
// decoded straight to the size they are drawn at, on a worker as soon as the
// control tells that size, so the first draw finds them ready.
class JpegPicture : public Picture {
  public:
    JpegPicture(QByteArray bytes, const JpegHeader& header);
    ~JpegPicture() override;

    Kind kind() const override { return Kind::Jpeg; }
    // Upright: the EXIF orientation applied.
    QSize naturalSize() const override { return header_.oriented(); }
    const JpegHeader& header() const { return header_; }

    void prepare(QSize deviceSize) override;
    // Unless its decode failed: then it draws nothing.
    bool opaque() const override;
    void draw(QPainter& painter, const QRect& target) const override;

    // True once the decode for `deviceSize` has finished.
    bool ready(QSize deviceSize) const;

  private:
    std::shared_ptr<DecodeJob> jobFor(QSize deviceSize) const;

    QByteArray bytes_;
    JpegHeader header_;
    mutable QSize jobSize_;
    mutable std::shared_ptr<DecodeJob> job_;
    mutable bool reported_ = false;
};

} // namespace duovak
