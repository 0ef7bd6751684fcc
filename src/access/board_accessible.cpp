/*
 * Gives a screen reader its view of the board: one interface for the surface, whose children are
 * the cells followed by the clock. Qt asks the factory at the end for the surface's interface, and
 * the children are made when first asked for, then found again by their registered ids. What they
 * say comes from the BoardAccess attached to the surface, looked up anew at every question, so no
 * game state is kept here that could go stale. While no BoardAccess is attached the board has no
 * children. A press asked for by the reader goes the other way, to the surface through the event
 * loop.
 */
#include "access/board_accessible.h"

#include "access/board_access.h"
#include "access/narration.h"
#include "controls/board_surface.h"
#include "core/spoken_texts.h"

#include <QMetaObject>
#include <QWindow>

namespace duovak {

namespace {

// What a cell and the clock share: no children, no object of their own, a
// place on the board.
class BoardPart : public QAccessibleInterface {
  public:
    explicit BoardPart(BoardSurface* surface) : surface_(surface) {}
    Q_DISABLE_COPY_MOVE(BoardPart)

    bool isValid() const override { return access() != nullptr; }
    // Without an object, an event about a part has to be built from its interface, as
    // BoardAccess::send does.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return surface_ ? surface_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return surface_ ? QAccessible::queryAccessibleInterface(surface_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!surface_)
            return {};
        // boardRect is in the surface's own coordinates, while a reader expects screen
        // coordinates. Without an access it is empty, and so contains no point.
        const QRect local = boardRect();
        return {surface_->mapToGlobal(local.topLeft()), local.size()};
    }

  protected:
    virtual QRect boardRect() const = 0;
    // Null once the surface is gone or while it has no BoardAccess, so callers test it before
    // reading.
    const BoardAccess* access() const { return surface_ ? BoardAccess::of(surface_) : nullptr; }
    // Guarded, because Qt's registry holds the parts by id and one may be asked something after
    // its surface has been destroyed.
    QPointer<BoardSurface> surface_;
};

class CellAccessible : public BoardPart, public QAccessibleActionInterface {
  public:
    CellAccessible(BoardSurface* surface, int k) : BoardPart(surface), k_(k) {}

    QString text(QAccessible::Text t) const override {
        const BoardAccess* a = access();
        if (!a)
            return {};
        // Place and state in the name, nothing in the description: Orca
        // says a description as an utterance of its own and brailles only
        // the name.
        if (t != QAccessible::Name)
            return {};
        return spokenCell(k_, surface_->keyColumns(), a->reading().cellState(k_),
                          spokenPicture(a->reading().pictureName(k_)));
    }
    // Qt gives "client" AT-SPI's filler role, which Orca 43 neither says nor
    // brailles: a cell is only its words.
    QAccessible::Role role() const override { return QAccessible::Client; }
    // Pressed stands for an open cell and checked for a found one. BoardAccess::refresh reports
    // changes by the same rule, so the two must stay in step: a cell going from open to found
    // loses pressed and gains checked, and its event flags both.
    QAccessible::State state() const override {
        QAccessible::State s;
        const BoardAccess* a = access();
        if (!a) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        // Qt's focus stays on the surface as a whole; the ring tells which cell has it.
        s.focused = surface_->hasFocus() && surface_->ringCell() == k_;
        const CellState cell = a->reading().cellState(k_);
        s.pressed = cell == CellState::Open;
        s.checkable = true;
        s.checked = cell == CellState::Found;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action part lies at another address than this object, and the
        // caller takes the untyped pointer for exactly that type.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !surface_)
            return;
        // A press can open a box with its own event loop: run it from the
        // event loop, not inside the reader's call.
        QMetaObject::invokeMethod(
            surface_.data(),
            [surface = surface_, k = k_] {
                if (surface) {
                    surface->moveRing(k);
                    surface->pressRingCell();
                }
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  protected:
    QRect boardRect() const override {
        const BoardAccess* a = access();
        return a ? a->reading().cellRect(k_) : QRect();
    }

  private:
    // Counted from 1, as BoardReading counts cells; the child index is one less.
    int k_;
};

// The clock in the 35th slot: "Resterende tijd", its seconds as text.
class ClockAccessible : public BoardPart, public QAccessibleTextInterface {
  public:
    using BoardPart::BoardPart;

    QString text(QAccessible::Text t) const override {
        const BoardAccess* a = access();
        if (!a)
            return {};
        switch (t) {
        case QAccessible::Name:
            return spoken::Clock;
        case QAccessible::Value:
            return seconds();
        case QAccessible::Description:
            return a->clockNews();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invalid = !access();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

    // Text: the seconds, read only, no selection, no cursor.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative or too large end means the end of the text. The end is settled before the start
    // is clamped to it, so the range can't be reversed: of "120", (1, -1) gives "20" and (5, 2)
    // gives nothing.
    QString text(int start, int end) const override {
        const QString all = seconds();
        if (end < 0 || end > all.size())
            end = int(all.size());
        start = std::clamp(start, 0, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(seconds().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    // The whole text is one run without attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  protected:
    QRect boardRect() const override {
        const BoardAccess* a = access();
        return a ? a->reading().clockRect() : QRect();
    }

  private:
    // The same text BoardAccess::refresh compares and sends in its update event, so what is asked
    // for and what is announced agree.
    QString seconds() const {
        const BoardAccess* a = access();
        return a ? a->reading().clockText() : QString();
    }
};

} // namespace

// A filler, too: Orca 43 takes it for layout and names no "panel" when the
// focus comes back to a cell.
BoardAccessible::BoardAccessible(BoardSurface* surface)
    : QAccessibleWidget(surface, QAccessible::Client) {}

// The children have no object whose end would make Qt drop them, so they are deleted here. An id
// of 0 marks a child that was not asked for.
BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : children_)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

BoardSurface* BoardAccessible::surface() const {
    return static_cast<BoardSurface*>(widget());
}

const BoardAccess* BoardAccessible::access() const {
    return object() ? BoardAccess::of(object()) : nullptr;
}

int BoardAccessible::cellCount() const {
    const BoardAccess* a = access();
    return a ? a->reading().cellCount() : 0;
}

// One more than the cells, for the clock: with 34 cells there are 35 children, and the clock has
// index 34.
int BoardAccessible::childCount() const {
    const int cells = cellCount();
    return cells ? cells + 1 : 0;
}

// Makes the child on first request and returns the same interface afterwards; indexOfChild relies
// on that when it compares pointers.
QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // Grows only, so ids already registered keep their slots.
    if (children_.size() < size_t(childCount()))
        children_.resize(size_t(childCount()), 0);
    QAccessible::Id& id = children_[size_t(index)];
    if (!id) {
        QAccessibleInterface* made =
            index < cellCount()
                ? static_cast<QAccessibleInterface*>(new CellAccessible(surface(), index + 1))
                : new ClockAccessible(surface());
        id = QAccessible::registerAccessibleInterface(made);
    }
    return QAccessible::accessibleInterface(id);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

// Takes screen coordinates, as rect() gives them; a point on no part yields null.
QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* c = child(i); c->rect().contains(x, y))
            return c;
    return nullptr;
}

// The cell under the ring stands in for the focused child, as the cells are no widgets.
QAccessibleInterface* BoardAccessible::focusChild() const {
    BoardSurface* s = surface();
    return s && s->hasFocus() && access() ? cell(s->ringCell()) : nullptr;
}

QString BoardAccessible::text(QAccessible::Text t) const {
    const BoardAccess* a = access();
    if (!a)
        return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name:
        return spoken::Board;
    case QAccessible::Description:
        // Orca reads it each time a box gives the focus back, and the
        // messages tell already when a turn is over.
        return {};
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface* boardAccessibleFactory(const QString&, QObject* object) {
    // Every surface, also one whose access comes later: Qt keeps the first
    // interface it made for an object.
    if (auto* surface = qobject_cast<BoardSurface*>(object))
        return new BoardAccessible(surface);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

void installBoardAccessibility() {
    // The initialiser of a local static runs once, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(boardAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace duovak
