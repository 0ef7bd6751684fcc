#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <functional>

class QPainter;

namespace duovak {

class Control;

struct Press {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    QPoint position; // within the control
};

// A windowless control of the board: a name, a rectangle in board pixels,
// whether it is visible, and optionally a press handler. A control keeps no
// visibility of its own: it is visible always, or exactly when the question
// it was given says so (a cover asks the board). Drawing is the subclass's.
class Control {
  public:
    using PressHandler = std::function<void(Control& sender, const Press& press)>;

    Control(QString name, QRect rect) : name_(std::move(name)), rect_(rect) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    const QRect& rect() const { return rect_; }

    using ShownWhen = std::function<bool()>;
    bool visible() const { return !shownWhen_ || shownWhen_(); }
    // Whoever changes the answer calls changed() to have it repainted.
    void setShownWhen(ShownWhen shownWhen) { shownWhen_ = std::move(shownWhen); }

    void setOnPress(PressHandler handler) { onPress_ = std::move(handler); }
    bool hasPressHandler() const { return static_cast<bool>(onPress_); }
    void press(Press press) {
        if (onPress_)
            onPress_(*this, press);
    }

    // Paints in control coordinates: (0, 0) is the control's top-left corner
    // and the painter is clipped to the control's rectangle.
    virtual void paint(QPainter& painter) const = 0;

    // True when painting covers every pixel of the rectangle, so whatever lies
    // beneath need not be painted at all.
    virtual bool opaque() const { return false; }

    // The surface listens to repaint what changed.
    void setChangeListener(std::function<void(const QRect&)> listener) {
        changed_ = std::move(listener);
    }

    // What the control shows has changed: the surface repaints it.
    void changed() const {
        if (changed_)
            changed_(rect_);
    }

  private:
    QString name_;
    QRect rect_;
    ShownWhen shownWhen_;
    PressHandler onPress_;
    std::function<void(const QRect&)> changed_;
};

} // namespace duovak
