#include "access/board_access.h"

#include "access/board_accessible.h"
#include "access/notice_announcer.h"
#include "controls/board_surface.h"
#include "core/spoken_texts.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>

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
    told_ = sightNow();
    announcer_ = new NoticeAnnouncer(*surface.window(), this);
    connect(&surface, &BoardSurface::ringMoved, this, [this] { sendRingFocus(); });
    surface.installEventFilter(this);
}

BoardAccess::~BoardAccess() = default;

BoardAccess::Cell BoardAccess::cellNow(int k) const {
    const CellState state = reading_.cellState(k);
    return {state, spokenState(state, spokenPicture(reading_.pictureName(k)))};
}

BoardSight BoardAccess::sightNow() const {
    BoardSight sight;
    for (int k = 1; k <= reading_.cellCount(); ++k) {
        sight.cells.push_back(reading_.cellState(k));
        sight.pictures.push_back(spokenPicture(reading_.pictureName(k)));
    }
    sight.turnOver = reading_.turnOver();
    return sight;
}

void BoardAccess::settleLater() {
    // Once the key, press or command has run to its end (or opened its
    // box), so that it is told in one message.
    if (settling_)
        return;
    settling_ = true;
    QMetaObject::invokeMethod(this, &BoardAccess::settle, Qt::QueuedConnection);
}

void BoardAccess::say(const QString& text) {
    toSay_ << text;
    settleLater();
}

void BoardAccess::settle() {
    settling_ = false;
    BoardSight now = sightNow();
    QStringList said;
    if (std::exchange(started_, false))
        // A start resets the board: what it did to the cells goes unsaid.
        said << spoken::gameStarted(reading_.secondsLeft());
    else if (const QString change = spokenChange(told_, now); !change.isEmpty())
        said << change;
    said << std::exchange(toSay_, {});
    told_ = std::move(now);
    if (!said.isEmpty())
        announcer_->announce(said.join(QStringLiteral(". ")), Announcer::Manner::Now);
}

void BoardAccess::gameStarted() {
    started_ = true;
    settleLater();
}

void BoardAccess::secondsShown(int seconds) {
    refresh();
    if (reading_.clockRunning() && std::find(std::begin(WarningSeconds), std::end(WarningSeconds),
                                             seconds) != std::end(WarningSeconds))
        // The seconds left when it is said, and nothing once the game is over.
        announcer_->announce(Announcer::Text([this] {
                                 return reading_.clockRunning()
                                            ? spoken::secondsLeft(reading_.secondsLeft())
                                            : QString();
                             }),
                             Announcer::Manner::Polite);
}

QString BoardAccess::timeText() const {
    const int seconds = reading_.secondsLeft();
    return reading_.clockRunning() ? spoken::secondsLeft(seconds) : spoken::clockStopped(seconds);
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
    settleLater();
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
        send(cell, QAccessible::NameChanged);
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
    // under the ring follows. Not when a box or another window gives the
    // window back: Orca says the window and the board then, and the cell
    // again would make the player wait for words heard before the box.
    if (watched == &surface_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        QMetaObject::invokeMethod(this, &BoardAccess::sendRingFocus, Qt::QueuedConnection);
    // T asks for the time left.
    if (watched == &surface_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (key->key() == Qt::Key_T && modifiers == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                say(timeText());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace duovak
