#include "app/window/background.h"

#include "app/assets.h"
#include "core/error.h"
#include "pictures/load_picture.h"

#include <QFile>

namespace duovak {

namespace {

// A picture drawn at twice the resolution: half its pixel size on the board.
// Drawn at a device pixel ratio of 2, each of its pixels is one of the
// screen's, decoded through the picture's own path without any scaling.
class DoubleDensityPicture : public Picture {
  public:
    explicit DoubleDensityPicture(std::shared_ptr<Picture> picture)
        : picture_(std::move(picture)) {}

    Kind kind() const override { return picture_->kind(); }
    QSize naturalSize() const override { return picture_->naturalSize() / 2; }
    void prepare(QSize deviceSize) override { picture_->prepare(deviceSize); }
    bool opaque() const override { return picture_->opaque(); }
    // The target is in logical pixels; the picture decodes to the painter's
    // device pixels itself.
    void draw(QPainter& painter, const QRect& target) const override {
        picture_->draw(painter, target);
    }

  private:
    std::shared_ptr<Picture> picture_;
};

QByteArray fileName(const QString& asset) {
    return QFile::encodeName(assetPath(asset));
}

} // namespace

std::shared_ptr<Picture> loadBackground(qreal devicePixelRatio) {
    if (devicePixelRatio >= 2) {
        try {
            return std::make_shared<DoubleDensityPicture>(
                loadPicture(fileName(QStringLiteral("background@2x.jpg"))));
        } catch (const Error&) {
            // The ordinary picture does as well, only less sharp.
        }
    }
    return loadPicture(fileName(QStringLiteral("background.jpg")));
}

} // namespace duovak
