#include "app/outer_frame.h"

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace duovak {

namespace {

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame the window manager put around the client area; none before the
// window is framed or without a window manager.
QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void place(QWidget& window, const QRect& stored) {
    const QRect outer = fitOuterFrame(stored, availableArea(window));
    const QMargins frame = frameMargins(window);
    window.resize(outer.size().shrunkBy(frame));
    // The frame's corner, not the client area's: the window manager keeps
    // the frame there whatever size it turns out to have.
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(outer.topLeft());
    else
        window.move(outer.topLeft());
}

// Waits for the first expose of the window, then places the frame again
// with the frame now known, and goes away.
class FirstExpose : public QObject {
  public:
    FirstExpose(QWidget& window, const QRect& stored)
        : QObject(&window), window_(&window), stored_(stored) {
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_ && window_->windowHandle() == watched &&
            window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After the expose has been handled, so the window's frame
            // geometry has caught up with the window manager's frame.
            QTimer::singleShot(0, this, [this] {
                if (window_ &&
                    !(window_->windowState() &
                      (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                    place(*window_, stored_);
                deleteLater();
            });
        }
        return false;
    }

  private:
    QPointer<QWidget> window_;
    QRect stored_;
};

} // namespace

QRect fitOuterFrame(const QRect& stored, const QRect& available) {
    if (available.isEmpty() || available.contains(stored))
        return stored;
    const QSize size = stored.size().boundedTo(available.size());
    const int x = std::clamp(stored.x(), available.left(), available.right() - size.width() + 1);
    const int y = std::clamp(stored.y(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

void placeOuterFrameOnce(QWidget& window, const QRect& stored) {
    place(window, stored);
    if (window.windowHandle())
        new FirstExpose(window, stored);
}

} // namespace duovak
