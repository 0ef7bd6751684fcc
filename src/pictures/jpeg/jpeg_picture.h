#pragma once

#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/loading/picture_file.h"
#include "pictures/loading/prepared_image.h"
#include "pictures/picture.h"

#include <memory>

namespace duovak {

// A JPEG picture: where its bytes are (the open file, or memory) and its
// header. The pixels are decoded straight to the size they are drawn at, on
// a worker as soon as the control tells that size; the worker reads the
// file itself and keeps nothing but the drawn pixels.
class JpegPicture : public Picture {
  public:
    JpegPicture(std::shared_ptr<const ByteSource> bytes, const JpegHeader& header);

    Kind kind() const override { return Kind::Jpeg; }
    // Upright: the EXIF orientation applied.
    QSize naturalSize() const override { return header_.oriented(); }
    const JpegHeader& header() const { return header_; }

    void setWorkers(PictureWorkers workers) override;
    void prepare(QSize deviceSize) override;
    // Once decoded, unless its decode failed: then it draws nothing.
    bool opaque() const override;
    void draw(QPainter& painter, const QRect& target) const override;

    // True once the decode for `deviceSize` has finished.
    bool ready(QSize deviceSize) const { return image_.ready(deviceSize); }

  private:
    JpegHeader header_;
    DrawReports* reports_ = nullptr;
    mutable PreparedImage image_;
    mutable bool reported_ = false;
};

} // namespace duovak
