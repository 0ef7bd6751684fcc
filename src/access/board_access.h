#pragma once

#include "access/board_reading.h"
#include "access/narration.h"

#include <QAccessible>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace duovak {

class Announcer;
class BoardSurface;

// Makes the board readable by a screen reader: puts an accessibility
// interface on the surface (34 cells and the clock as its children) and sends
// an accessibility event whenever what a reader was told changes. It reads
// the board each time the board's one observer tells it something changed
// (refresh and the calls beside it); of the cells and the clock it keeps
// only what it last told the reader, to tell the difference (a picture
// loaded under a cover says nothing new). Lives as a child of the surface.
//
// It also says what happened: once whatever changed the board has finished
// (a key, a press, a start), one message with the picture opened, the
// turn's result or its end, or the start of a game; the seconds left on T
// and, politely, at a few warnings.
class BoardAccess : public QObject {
    Q_OBJECT
  public:
    BoardAccess(BoardSurface& surface, const BoardReading& reading);
    ~BoardAccess() override;

    const BoardReading& reading() const { return reading_; }
    // The access of a surface, if it has one.
    static BoardAccess* of(const QObject* surface);

    // Looks at the cells and the clock again and reports what changed.
    void refresh();
    // The turn overlay came up or went: the turn is over, or a new one began.
    void turnChanged();
    // The clock was switched on or off: a game started or ended.
    void clockSwitched();
    // A game start set the clock to its full time.
    void gameStarted();
    // The tick showed the seconds left.
    void secondsShown(int seconds);

    // What the clock object says about the game (its description).
    QString clockNews() const { return clockNews_; }
    // What T says.
    QString timeText() const;

    // The seconds left at which the player is warned without asking.
    static constexpr int WarningSeconds[] = {60, 30, 10};

    // The events go to Qt's accessibility, and from there to the platform's
    // reader bridge, while one is active; a sink set here takes them instead
    // (a test that listens).
    using EventSink = std::function<void(QAccessibleEvent& event)>;
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Where the messages go: the window's notifications unless a test sets
    // its own (which must outlive this).
    void setAnnouncer(Announcer& announcer) { announcer_ = &announcer; }
    Announcer& announcer() const { return *announcer_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What a reader was last told of a cell.
    struct Cell {
        CellState state = CellState::Closed;
        QString text;
    };
    Cell cellNow(int k) const;
    BoardSight sightNow() const;
    void say(const QString& text);
    void settleLater();
    void settle();
    void sendRingFocus();
    bool listening() const;
    void send(QAccessibleEvent& event) const;
    void send(QAccessibleInterface* iface, QAccessible::Event type) const;

    BoardSurface& surface_;
    const BoardReading& reading_;
    std::vector<Cell> cells_;
    QString clockText_;
    QString clockNews_;
    EventSink sink_;
    Announcer* announcer_ = nullptr;
    // The board as the last message left it, and what is to be said next.
    BoardSight told_;
    QStringList toSay_;
    bool started_ = false;
    bool settling_ = false;
};

} // namespace duovak
