#pragma once

#include "pictures/picture.h"

#include <QImage>

namespace duovak {

// A decoded raster picture: a bitmap (drawn opaque) or one icon image (drawn
// with its transparency). Drawn at device resolution by sampleImage.
class RasterPicture : public Picture {
  public:
    RasterPicture(Kind kind, QImage image);

    Kind kind() const override { return kind_; }
    QSize naturalSize() const override { return image_.size(); }
    const QImage& image() const { return image_; }
    void prepare(QSize deviceSize) override;
    bool opaque() const override { return kind_ == Kind::Bitmap; }
    void draw(QPainter& painter, const QRect& target) const override;

  private:
    const QImage& scaledTo(QSize deviceSize) const;

    Kind kind_;
    QImage image_;
    mutable QImage scaled_; // the last size drawn
};

} // namespace duovak
