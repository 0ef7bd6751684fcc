#pragma once

#include "access/announcer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace duovak {

// Announces through a notification in a status bar, both hidden children of
// the window: the message becomes the notification's name and the
// notification is reported as shown, which Orca reads out (and a braille
// display shows) whatever has the focus.
//
// A message waits until a window of the program is active and, when a box
// is opening, until that box is, so that the box's own reading does not cut
// it off (for up to ten seconds: a busy desktop is slow to activate it).
// One that has waited two seconds with no window of the program active is
// dropped: nothing is said while the player is in another program. A polite
// message also waits until the previous message has had time to be spoken.
class NoticeAnnouncer : public QObject, public Announcer {
    Q_OBJECT

  public:
    // The notices go into `window`; the announcer is a child of `parent`.
    NoticeAnnouncer(QWidget& window, QObject* parent);
    ~NoticeAnnouncer() override;

    void announce(const QString& text, Manner manner) override;

    // The notification a reader is told of.
    QWidget& notice() const { return *notice_; }

    // Whether a message can be said now: a window of the program is active
    // (and no box is on its way), a box of its own is opening, or it is away.
    enum class Readiness { Ready, BoxOpening, Away };
    // Seen by tests: what the program counts as (the real check asks the
    // application), and where a message goes once it is said (in place of
    // the reader's bridge).
    void setReadinessCheck(std::function<Readiness()> check) { readiness_ = std::move(check); }
    void setSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // How long a message may wait for an active window, and for a box
    // that is opening.
    static constexpr int HoldMs = 2000;
    static constexpr int BoxHoldMs = 10000;
    // A generous guess at how long the reader takes per character.
    static constexpr int SpeakingMsPerChar = 75;

  private:
    void trySay();
    Readiness readiness() const;
    void say(const QString& text);

    QPointer<QWidget> bar_;
    QWidget* notice_ = nullptr;
    QString now_;
    QStringList polite_;
    QElapsedTimer waiting_;
    QElapsedTimer sinceSaid_;
    qint64 speakingMs_ = 0;
    QTimer retry_;
    std::function<Readiness()> readiness_;
    std::function<void(const QString&)> sink_;
};

} // namespace duovak
