#pragma once

#include "pictures/dib/dib_pixels.h"
#include "pictures/loading/picture_file.h"
#include "pictures/loading/prepared_image.h"
#include "pictures/picture.h"

#include <QImage>
#include <memory>
#include <mutex>
#include <vector>

namespace duovak {

// A Windows bitmap, drawn opaque. It keeps its file (open, or in memory) and
// decodes it straight to each size it is drawn at, on the workers when it
// has them (else at the first draw; uncompressed rows also at a draw that
// comes first), so a huge bitmap in a small cell costs what the cell shows,
// and only that stays in memory. Cells that share the
// picture share each decoded size: every size is decoded once while it
// stays in use.
class BitmapPicture : public Picture {
  public:
    // The pixels are the `pixelBytes` bytes at `pixelsAt` in `file`, and
    // have been checked (checkDibPixels).
    BitmapPicture(std::shared_ptr<const ByteSource> file, const DibHeader& header,
                  std::vector<QRgb> palette, qint64 pixelsAt, qint64 pixelBytes);

    Kind kind() const override { return Kind::Bitmap; }
    QSize naturalSize() const override { return pixels_->header.size(); }
    void setWorkers(PictureWorkers workers) override;
    void prepare(QSize deviceSize) override;
    // Once decoded: until then it draws nothing.
    bool opaque() const override;
    void draw(QPainter& painter, const QRect& target) const override;

    // The picture sampled to `deviceSize` (RGB32), decoded here unless it
    // has been already; null when the file cannot give it any more.
    QImage imageAt(QSize deviceSize) const { return pixels_->imageAt(deviceSize); }
    // True once the decode for `deviceSize` has finished.
    bool ready(QSize deviceSize) const { return image_.ready(deviceSize); }

  private:
    // What decoding needs, shared with the work on the workers.
    struct Pixels {
        std::shared_ptr<const ByteSource> file;
        DibHeader header;
        std::vector<QRgb> palette;
        qint64 at;
        qint64 bytes;

        std::mutex mutex;
        std::vector<QImage> decoded; // most recently used first

        QImage imageAt(QSize deviceSize);
        QImage decode(QSize deviceSize) const;
    };

    std::shared_ptr<Pixels> pixels_;
    mutable PreparedImage image_;
};

} // namespace duovak
