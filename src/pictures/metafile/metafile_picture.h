#pragma once

#include "pictures/metafile/metafile_bounds.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <QImage>

namespace duovak {

// A WMF or EMF picture. Drawing plays its records into an image of the
// device size the first time that size is asked for; later paints only copy
// that image, so a paint costs the same whatever the file holds.
class MetafilePicture : public Picture {
  public:
    MetafilePicture(QByteArray bytes, metafile::Playback playback);

    Kind kind() const override { return Kind::Metafile; }
    QSize naturalSize() const override { return playback_.naturalSize; }
    void prepare(QSize deviceSize) override;
    void draw(QPainter& painter, const QRect& target) const override;

    // Plays the records into an image of `size` (transparent where nothing
    // is drawn), the frame mapped onto the whole image.
    QImage render(QSize size) const;

  private:
    const QImage& cached(QSize deviceSize) const;

    QByteArray bytes_;
    metafile::Playback playback_;
    mutable QImage cache_;
};

} // namespace duovak
