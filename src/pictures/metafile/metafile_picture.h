#pragma once

#include "pictures/loading/prepared_image.h"
#include "pictures/metafile/metafile_bounds.h"
#include "pictures/metafile/metafile_bytes.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <QImage>
#include <memory>

namespace duovak {

// A WMF or EMF picture. Its records are played into an image of the device
// size its control asks for, on a worker when the picture has a queue (else
// at the first draw); paints only copy that image, so a paint costs the same
// whatever the file holds.
class MetafilePicture : public Picture {
  public:
    MetafilePicture(std::shared_ptr<metafile::MetafileBytes> bytes, metafile::Playback playback);

    Kind kind() const override { return Kind::Metafile; }
    QSize naturalSize() const override { return plan_->playback.naturalSize; }
    void setWorkers(PictureWorkers workers) override;
    void prepare(QSize deviceSize) override;
    void draw(QPainter& painter, const QRect& target) const override;

    // Plays the records into an image of `size` (transparent where nothing
    // is drawn), the frame mapped onto the whole image.
    QImage render(QSize size) const;
    bool ready(QSize deviceSize) const { return image_.ready(deviceSize); }

  private:
    struct Plan {
        std::shared_ptr<metafile::MetafileBytes> bytes;
        metafile::Playback playback;
    };
    static QImage render(const Plan& plan, QSize size);

    std::shared_ptr<const Plan> plan_;
    mutable PreparedImage image_;
};

} // namespace duovak
