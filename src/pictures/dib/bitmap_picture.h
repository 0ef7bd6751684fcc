#pragma once

#include "pictures/dib/dib_pixels.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <QImage>
#include <mutex>
#include <vector>

namespace duovak {

// A Windows bitmap, drawn opaque. It keeps its file's bytes and decodes them
// straight to each size it is drawn at, so a huge bitmap in a small cell
// costs what the cell shows. Cells that share the picture share each
// decoded size: every size is decoded once while it stays in use.
class BitmapPicture : public Picture {
  public:
    // The pixels are the `pixelBytes` bytes at `pixelsAt` in `file`, and
    // have been checked (checkDibPixels).
    BitmapPicture(QByteArray file, const DibHeader& header, std::vector<QRgb> palette,
                  qint64 pixelsAt, qint64 pixelBytes);

    Kind kind() const override { return Kind::Bitmap; }
    QSize naturalSize() const override { return header_.size(); }
    void prepare(QSize deviceSize) override { imageAt(deviceSize); }
    bool opaque() const override { return true; }
    void draw(QPainter& painter, const QRect& target) const override;

    // The picture sampled to `deviceSize` (RGB32).
    QImage imageAt(QSize deviceSize) const;

  private:
    QByteArray file_;
    DibHeader header_;
    std::vector<QRgb> palette_;
    qint64 pixelsAt_;
    qint64 pixelBytes_;

    mutable std::mutex mutex_;
    mutable std::vector<QImage> decoded_; // most recently used first
};

} // namespace duovak
