#include "controls/picture_control.h"

#include "pictures/fitting.h"
#include "pictures/load_picture.h"

#include <QGuiApplication>
#include <QPainter>

namespace duovak {

PictureControl::~PictureControl() {
    if (picture_)
        picture_->watchers().remove(this);
}

void PictureControl::setPicture(std::shared_ptr<Picture> picture, QByteArray fileName) {
    if (picture_)
        picture_->watchers().remove(this);
    picture_ = std::move(picture);
    fileName_ = picture_ ? std::move(fileName) : QByteArray();
    if (picture_) {
        picture_->watchers().add(this, [this] { changed(); });
        // A picture at its natural size (the background, a dialog's
        // preview) learns the size it is drawn at from its first draw.
        if (placement_ == Placement::Fit)
            picture_->prepare(deviceSize());
    }
    changed();
}

QRect PictureControl::pictureRect() const {
    if (!picture_)
        return {};
    const QSize natural = picture_->naturalSize();
    // Icons are always drawn at their own size.
    if (placement_ == Placement::Natural || picture_->kind() == Picture::Kind::Icon)
        return {QPoint(0, 0), natural};
    return {QPoint(0, 0), fitPicture(natural, rect().size())};
}

QSize PictureControl::deviceSize() const {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize size = pictureRect().size();
    return {qRound(size.width() * dpr), qRound(size.height() * dpr)};
}

void PictureControl::paint(QPainter& painter) const {
    if (picture_)
        picture_->draw(painter, pictureRect());
}

bool PictureControl::opaque() const {
    // Only a picture that fills the control and draws no transparency: the
    // background bitmap or photo.
    return picture_ && picture_->opaque() &&
           pictureRect().contains(QRect(QPoint(0, 0), rect().size()));
}

void LoadPictureFile(PictureControl& control, const QByteArray& name, StartLoads& loads) {
    control.setPicture(loads.load(name), name);
}

void LoadPictureFile(PictureControl& control, const QByteArray& name) {
    control.setPicture(loadPicture(name, {}, control.rect().size()), name);
}

} // namespace duovak
