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

// A windowless control of the board: a name, a rectangle in board pixels, a
// visible flag, and optionally a press handler. Drawing is the subclass's.
class Control {
  public:
    using PressHandler = std::function<void(Control& sender, const Press& press)>;

    Control(QString name, const QRect& rect) : name_(std::move(name)), rect_(rect) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    const QRect& rect() const { return rect_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    void setOnPress(PressHandler handler) { onPress_ = std::move(handler); }
    bool hasPressHandler() const { return static_cast<bool>(onPress_); }
    void press(const Press& press) {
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

  protected:
    void changed() const {
        if (changed_)
            changed_(rect_);
    }

  private:
    QString name_;
    QRect rect_;
    bool visible_ = true;
    PressHandler onPress_;
    std::function<void(const QRect&)> changed_;
};

} // namespace duovak
