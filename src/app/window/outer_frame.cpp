#include "app/window/outer_frame.h"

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
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void place(QWidget& window, QRect stored) {
    const QRect outer = fitOuterFrame(stored, availableArea(window));
    const QMargins frame = frameMargins(window);
    window.resize(outer.size().shrunkBy(frame));
    // Where the client area goes inside the frame. Asking for the frame's
    // corner instead would leave the translation to Qt, which makes it only
    // with a frame it has already been told of.
    const QPoint client = outer.topLeft() + QPoint(frame.left(), frame.top());
    if (QWindow* handle = window.windowHandle())
        handle->setPosition(client);
    else
        window.move(client);
}

// From the first expose on, waits for the window manager's frame to be
// known, places the frame once with it, and goes away. Qt learns the frame
// from the window manager's property without telling the window, so it is
// looked at every few milliseconds; without a window manager it never comes,
// and the first guess stays.
class FirstFrame : public QObject {
    Q_OBJECT

  public:
    FirstFrame(QWidget& window, QRect stored)
        : QObject(&window), window_(&window), stored_(stored) {
        window.installEventFilter(this);
        poll_.setInterval(PollMilliseconds);
        connect(&poll_, &QTimer::timeout, this, &FirstFrame::check);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_)
            return false;
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
            window_->removeEventFilter(this);
            window_->windowHandle()->installEventFilter(this);
        } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
                   window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After the expose has been handled.
            QTimer::singleShot(0, this, &FirstFrame::check);
            poll_.start();
        }
        return false;
    }

  private:
    static constexpr int PollMilliseconds = 20;
    static constexpr int GiveUpAfter = 10000 / PollMilliseconds;

    void check() {
        const bool takenOver =
            !window_ || window_->windowState() &
                            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
        if (!takenOver && frameMargins(*window_).isNull() && ++checks_ < GiveUpAfter)
            return;
        poll_.stop();
        if (!takenOver && !frameMargins(*window_).isNull())
            place(*window_, stored_);
        deleteLater();
    }

    QPointer<QWidget> window_;
    QRect stored_;
    QTimer poll_;
    int checks_ = 0;
};

} // namespace

QRect fitOuterFrame(QRect stored, QRect available) {
    if (available.isEmpty() || available.contains(stored))
        return stored;
    const QSize size = stored.size().boundedTo(available.size());
    const int x = std::clamp(stored.x(), available.left(), available.right() - size.width() + 1);
    const int y = std::clamp(stored.y(), available.top(), available.bottom() - size.height() + 1);
    return {QPoint(x, y), size};
}

void placeOuterFrameOnce(QWidget& window, QRect stored) {
    place(window, stored);
    new FirstFrame(window, stored);
}

} // namespace duovak

#include "outer_frame.moc"
