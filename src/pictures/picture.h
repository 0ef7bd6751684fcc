#pragma once

#include <QRect>
#include <QSize>

class QPainter;

namespace duovak {

// A loaded picture: knows its natural size and draws itself into a rectangle.
// The kinds differ in how a picture control places them (see PictureControl).
class Picture {
  public:
    enum class Kind { Bitmap, Icon, Metafile, Jpeg };

    virtual ~Picture() = default;
    virtual Kind kind() const = 0;
    virtual QSize naturalSize() const = 0;

    // Told once the control knows the size, in device pixels, that the
    // picture will be drawn at, so work for the first draw can start early.
    virtual void prepare(QSize deviceSize) { (void)deviceSize; }

    // True when drawing sets every pixel of the target, so nothing beneath
    // it needs painting.
    virtual bool opaque() const { return false; }

    // Draws into `target` (logical pixels of the painter's device).
    virtual void draw(QPainter& painter, const QRect& target) const = 0;
};

} // namespace duovak
