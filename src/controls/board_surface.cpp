#include "controls/board_surface.h"

#include <QMouseEvent>
#include <QPainter>

namespace duovak {

BoardSurface::BoardSurface(ControlList& controls, QSize size, Dispatch dispatch, QWidget* parent)
    : QWidget(parent), controls_(controls), dispatch_(dispatch) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    for (const auto& control : controls_.all())
        control->setChangeListener([this](const QRect& rect) { update(rect); });
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    controls_.paint(painter, event->rect());
}

namespace {

// The buttons that make a press: a mouse's extra (back, forward) buttons
// do nothing on the board.
bool pressButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

void BoardSurface::pressAt(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!pressButton(button))
        return;
    Control* target = controls_.topmostAt(point);
    if (!target || !target->hasPressHandler())
        return; // the control swallows the press
    const Press press{button, modifiers, point - target->rect().topLeft()};
    dispatch_([target, &press] { target->press(press); });
}

void BoardSurface::mousePressEvent(QMouseEvent* event) {
    pressAt(event->position().toPoint(), event->button(), event->modifiers());
}

void BoardSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    pressAt(event->position().toPoint(), event->button(), event->modifiers());
}

} // namespace duovak
