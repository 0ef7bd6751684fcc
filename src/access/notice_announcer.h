#pragma once

#include "access/announcer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace duovak {

// Announces through a notification in a status bar, both hidden children of
// the window: the notification is reported as shown, which Orca reads out
// whatever has the focus. Its label holds the message: Orca reads a status
// bar's notification from its labels, for speech and for braille alike.
//
// A message waits until a window of the program is active and, when a box
// is opening, until that box is, so that the box's own reading does not cut
// it off (for up to ten seconds: a busy desktop is slow to activate it).
// One that has waited two seconds with no window of the program active is
// dropped: nothing is said while the player is in another program.
//
// A player who presses on wants the newest result at once: a message said
// now is never held back, not even by a polite one waiting its turn, which
// then follows in the same message. A polite message waits until the last
// one has had time to be spoken at a fast reader's pace; the reader cuts it
// off when a message comes before that time, so that message says it again.
// Its words are asked for when it is said, so they hold then.
class NoticeAnnouncer : public QObject, public Announcer {
    Q_OBJECT

  public:
    // The notices go into `window`; the announcer is a child of `parent`.
    NoticeAnnouncer(QWidget& window, QObject* parent);
    ~NoticeAnnouncer() override;

    using Announcer::announce;
    void announce(Text text, Manner manner) override;

    // The notification a reader is told of, and the label that holds its
    // message.
    QWidget& notice() const { return *notice_; }
    QLabel& noticeLabel() const { return *label_; }

    // Whether a message can be said now: a window of the program is active
    // (and no box is on its way), a box of its own is opening, or it is away.
    enum class Readiness { Ready, BoxOpening, Away };
    // Seen by tests: what the program counts as (the real check asks the
    // application), where a message goes once it is said (in place of the
    // reader's bridge), and the milliseconds the rules count in.
    void setReadinessCheck(std::function<Readiness()> check) { readiness_ = std::move(check); }
    void setSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // Says whatever is due by now; the announcer's own timer calls it, and
    // so may a test that has moved its clock to when that timer is due
    // (-1: not running).
    void sayWhatIsDue();
    qint64 dueAt() const { return dueAt_; }

    // How long a message may wait for an active window, and for a box
    // that is opening.
    static constexpr int HoldMs = 2000;
    static constexpr int BoxHoldMs = 10000;
    // How long a reader at a fast rate (Orca's 90, espeak-ng's 350 words a
    // minute) takes per character, pauses included.
    static constexpr int SpeakingMsPerChar = 30;

  private:
    Readiness readiness() const;
    qint64 now() const;
    void retryIn(int ms);
    void say(const QString& text);

    QPointer<QWidget> bar_;
    QWidget* notice_ = nullptr;
    QLabel* label_ = nullptr;
    std::vector<Text> now_;
    std::vector<Text> polite_;
    // The polite ones in the last message said, and until when it is spoken.
    std::vector<Text> politeSaid_;
    qint64 spokenUntil_ = 0;
    qint64 waitingSince_ = -1;
    qint64 dueAt_ = -1;
    QElapsedTimer elapsed_;
    QTimer retry_;
    std::function<Readiness()> readiness_;
    std::function<void(const QString&)> sink_;
    std::function<qint64()> clock_;
};

} // namespace duovak
