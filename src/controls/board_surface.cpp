#include "controls/board_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <utility>

namespace duovak {

namespace {

// The buttons that make a press: a mouse's extra (back, forward) buttons
// do nothing on the board.
bool pressButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

// The cell a key moves the ring to, or 0 when the key does not move it. The
// arrows stop at the edges of the grid.
int cellAfterKey(int cell, int key, int columns, int count) {
    const int column = (cell - 1) % columns;
    switch (key) {
    case Qt::Key_Left:
        return column > 0 ? cell - 1 : cell;
    case Qt::Key_Right:
        return column < columns - 1 && cell < count ? cell + 1 : cell;
    case Qt::Key_Up:
        return cell > columns ? cell - columns : cell;
    case Qt::Key_Down:
        return cell + columns <= count ? cell + columns : cell;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return count;
    default:
        return 0;
    }
}

// The digit of a key from 0 to 9 (top row or keypad), or -1.
int digitOf(int key) {
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

// Black, white, black bands from the cell's edge inwards: whatever lies
// beneath (white cover, picture, maroon marker), one band stands out.
constexpr int RingBand = 2;

void paintRing(QPainter& painter, QRect cell) {
    const QColor bands[] = {Qt::black, Qt::white, Qt::black};
    for (int i = 0; i < 3; ++i) {
        const QRect outer = cell.adjusted(i * RingBand, i * RingBand, -i * RingBand, -i * RingBand);
        const QRect inner = outer.adjusted(RingBand, RingBand, -RingBand, -RingBand);
        const QColor& colour = bands[i];
        painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), RingBand), colour);
        painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), RingBand), colour);
        painter.fillRect(QRect(outer.left(), inner.top(), RingBand, inner.height()), colour);
        painter.fillRect(QRect(inner.right() + 1, inner.top(), RingBand, inner.height()), colour);
    }
}

} // namespace

BoardSurface::BoardSurface(ControlList& controls, QSize size, Dispatch dispatch, QWidget* parent)
    : QWidget(parent), controls_(controls), dispatch_(dispatch) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
    for (const auto& control : controls_.all())
        control->setChangeListener([this](QRect rect) { update(rect); });
}

void BoardSurface::setKeyCells(std::vector<QRect> cells, int columns) {
    keyCells_ = std::move(cells);
    columns_ = std::max(1, columns);
    ringCell_ = 1;
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    controls_.paint(painter, event->rect());
    // The ring lies above everything in its cell.
    if (ringShown_ && !keyCells_.empty()) {
        const QRect cell = keyCellRect(ringCell_);
        if (cell.intersects(event->rect())) {
            paintRing(painter, cell);
        }
    }
}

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

void BoardSurface::moveRing(int cell) {
    if (keyCells_.empty())
        return;
    cell = std::clamp(cell, 1, keyCellCount());
    if (cell == ringCell_ && ringShown_)
        return;
    update(keyCellRect(ringCell_));
    ringCell_ = cell;
    showRing();
}

void BoardSurface::showRing() {
    ringShown_ = true;
    update(keyCellRect(ringCell_));
    revealRing();
    emit ringMoved(ringCell_);
}

void BoardSurface::revealRing() {
    // In a window smaller than the board, scroll the ringed cell into view.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget() == this) {
            const QRect cell = keyCellRect(ringCell_);
            area->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4,
                                cell.height() / 2 + 4);
            return;
        }
}

void BoardSurface::pressRingCell() {
    if (keyCells_.empty())
        return;
    if (!ringShown_)
        showRing();
    pressAt(keyCellRect(ringCell_).center(), Qt::LeftButton);
}

void BoardSurface::keyPressEvent(QKeyEvent* event) {
    // Keys with Alt, Ctrl or Meta belong to the menu and the desktop.
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (keyCells_.empty() || modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (const int digit = digitOf(key); digit >= 0) {
        // A held digit would name its own column: only its first press counts.
        if (event->isAutoRepeat() || jumpKey(digit))
            event->accept();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    // Any other key forgets a row that waits for its column.
    pendingRow_ = 0;
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // A held key is one press, as a held mouse button is. While the
        // ring is hidden the key only shows it: a player who cannot see the
        // board first learns where a press would land.
        if (event->isAutoRepeat())
            return;
        if (ringShown_)
            pressRingCell();
        else
            showRing();
        return;
    }
    const int next = cellAfterKey(ringCell_, key, columns_, keyCellCount());
    if (next == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    moveRing(next);
}

bool BoardSurface::jumpKey(int digit) {
    const int rows = (keyCellCount() + columns_ - 1) / columns_;
    if (!pendingRow_) {
        // The first digit names a row and waits, however long, for the
        // column: the ring moves once, to the cell the pair names.
        if (digit < 1 || digit > rows)
            return false;
        pendingRow_ = digit;
        return true;
    }
    const int row = std::exchange(pendingRow_, 0);
    // 0 counts as ten. A column past the row's end lands on its last cell,
    // where Right would stop.
    const int column = std::min(digit == 0 ? 10 : digit, columns_);
    moveRing(std::min((row - 1) * columns_ + column, keyCellCount()));
    return true;
}

void BoardSurface::focusOutEvent(QFocusEvent* event) {
    // A box or the menu took the keys: a digit pressed before it is no row
    // for a digit after it.
    pendingRow_ = 0;
    QWidget::focusOutEvent(event);
}

} // namespace duovak
