#include "access/board_access.h"

#include "access/board_accessible.h"
#include "controls/board_surface.h"
#include "core/spoken_texts.h"

#include <QAccessible>
#include <QEvent>
#include <QMetaObject>

namespace duovak {

namespace {

BoardAccessible* boardInterface(BoardSurface& surface) {
    return dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&surface));
}

} // namespace

BoardAccess::BoardAccess(BoardSurface& surface, const BoardReading& reading)
    : QObject(&surface), surface_(surface), reading_(reading) {
    setObjectName(QStringLiteral("BoardAccess"));
    cells_.resize(size_t(reading_.cellCount()));
    for (int k = 1; k <= reading_.cellCount(); ++k)
        cells_[size_t(k - 1)] = cellNow(k);
    clockText_ = reading_.clockText();
    connect(&surface, &BoardSurface::controlChanged, this, [this] { refresh(); });
    connect(&surface, &BoardSurface::ringMoved, this, [this] { sendRingFocus(); });
    surface.installEventFilter(this);
}

BoardAccess::~BoardAccess() = default;

BoardAccess::Cell BoardAccess::cellNow(int k) const {
    const CellState state = reading_.cellState(k);
    return {state, cellStateText(state, reading_.pictureName(k))};
}

bool BoardAccess::listening() const {
    return sink_ || QAccessible::isActive();
}

void BoardAccess::send(QAccessibleEvent& event) const {
    if (sink_)
        sink_(event);
    else
        QAccessible::updateAccessibility(&event);
}

void BoardAccess::send(QAccessibleInterface* iface, QAccessible::Event type) const {
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    send(event);
}

BoardAccess* BoardAccess::of(const QObject* surface) {
    return surface->findChild<BoardAccess*>(QStringLiteral("BoardAccess"),
                                            Qt::FindDirectChildrenOnly);
}

void BoardAccess::refresh() {
    // Nobody listens: keep up to date without making any interface.
    BoardAccessible* board = listening() ? boardInterface(surface_) : nullptr;
    for (int k = 1; k <= reading_.cellCount(); ++k) {
        // A picture loaded under a cover changes nothing a reader hears.
        Cell now = cellNow(k);
        Cell& was = cells_[size_t(k - 1)];
        if (now.text == was.text)
            continue;
        QAccessible::State changed;
        changed.pressed = (now.state == CellState::Open) != (was.state == CellState::Open);
        changed.checked = (now.state == CellState::Found) != (was.state == CellState::Found);
        was = std::move(now);
        if (!board)
            continue;
        QAccessibleInterface* cell = board->cell(k);
        send(cell, QAccessible::DescriptionChanged);
        if (changed.pressed || changed.checked) {
            QAccessibleStateChangeEvent event(cell, changed);
            send(event);
        }
    }
    if (QString text = reading_.clockText(); text != clockText_) {
        const QString old = std::exchange(clockText_, std::move(text));
        if (board) {
            QAccessibleTextUpdateEvent event(board->clock(), 0, old, clockText_);
            send(event);
        }
    }
}

void BoardAccess::turnChanged() {
    refresh();
    if (!listening())
        return;
    if (BoardAccessible* board = boardInterface(surface_))
        send(board, QAccessible::DescriptionChanged);
}

void BoardAccess::clockSwitched() {
    refresh();
    const bool running = reading_.clockRunning();
    clockNews_ = running ? spoken::GameStarted : spoken::gameEnded(reading_.clockText());
    if (!listening())
        return;
    if (BoardAccessible* board = boardInterface(surface_)) {
        send(board->clock(), QAccessible::DescriptionChanged);
        send(board->clock(), QAccessible::Alert);
    }
}

void BoardAccess::sendRingFocus() {
    if (!surface_.hasFocus() || !surface_.ringShown() || !listening())
        return;
    if (BoardAccessible* board = boardInterface(surface_))
        send(board->cell(surface_.ringCell()), QAccessible::Focus);
}

bool BoardAccess::eventFilter(QObject* watched, QEvent* event) {
    // Qt tells of the surface's own focus after its focus event; the cell
    // under the ring follows.
    if (watched == &surface_ && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &BoardAccess::sendRingFocus, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace duovak
