#pragma once

#include "controls/control.h"
#include "pictures/picture.h"

#include <memory>

namespace duovak {

// A picture control. Cells fit their picture proportionally from the top-left
// corner; the background shows its picture at natural size, clipped.
class PictureControl : public Control {
  public:
    enum class Placement { Fit, Natural };

    PictureControl(QString name, const QRect& rect, Placement placement)
        : Control(std::move(name), rect), placement_(placement) {}

    const Picture* picture() const { return picture_.get(); }
    // Takes the new picture and frees the old one.
    void setPicture(std::unique_ptr<Picture> picture);

    // Where the current picture is drawn, in control coordinates.
    QRect pictureRect() const;

    void paint(QPainter& painter) const override;
    bool opaque() const override;

  private:
    Placement placement_;
    std::unique_ptr<Picture> picture_;
};

} // namespace duovak
