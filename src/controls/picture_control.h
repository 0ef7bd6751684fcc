#pragma once

#include "controls/control.h"
#include "pictures/picture.h"

#include <QByteArray>
#include <memory>

namespace duovak {

class StartLoads;

// A picture control. Cells fit their picture proportionally from the top-left
// corner; the background shows its picture at natural size, clipped.
class PictureControl : public Control {
  public:
    enum class Placement { Fit, Natural };

    PictureControl(QString name, QRect rect, Placement placement)
        : Control(std::move(name), rect), placement_(placement) {}
    ~PictureControl() override;

    const Picture* picture() const { return picture_.get(); }
    // Takes the new picture and frees the old one (unless another control
    // shows it too); `fileName` is the name it was loaded from (empty for a
    // picture made in memory). Repaints now, and again when the picture's
    // work for its first draw has finished.
    void setPicture(std::shared_ptr<Picture> picture, QByteArray fileName = {});
    // The name the current picture was loaded from, as LoadPictureFile got it.
    const QByteArray& fileName() const { return fileName_; }

    // Where the current picture is drawn, in control coordinates.
    QRect pictureRect() const;
    // The size in device pixels that the picture is drawn at.
    QSize deviceSize() const;

    void paint(QPainter& painter) const override;
    bool opaque() const override;

  private:
    Placement placement_;
    std::shared_ptr<Picture> picture_;
    QByteArray fileName_;
};

// Loads the picture in the named file (bytes as the file system takes them)
// into the control, choosing the decoder by the name's extension. On failure
// raises an Error and leaves the control's picture as it was. Within a game
// start, `loads` lets the cells of one file share its picture; without it
// the picture has no workers and decodes when first drawn.
void LoadPictureFile(PictureControl& control, const QByteArray& name, StartLoads& loads);
void LoadPictureFile(PictureControl& control, const QByteArray& name);

} // namespace duovak
