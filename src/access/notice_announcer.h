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
// it off; one that has waited for two seconds is dropped: nothing is said
// while the player is in another program. A polite message also waits
// until the previous message has had time to be spoken.
class NoticeAnnouncer : public QObject, public Announcer {
  public:
    // The notices go into `window`; the announcer is a child of `parent`.
    NoticeAnnouncer(QWidget& window, QObject* parent);
    ~NoticeAnnouncer() override;

    void announce(const QString& text, Manner manner) override;

    // The notification a reader is told of.
    QWidget& notice() const { return *notice_; }

    // Seen by tests: whether the program counts as active (the real check
    // asks the application), and where a message goes once it is said
    // (in place of the reader's bridge).
    void setActiveCheck(std::function<bool()> check) { activeCheck_ = std::move(check); }
    void setSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // How long a message may wait for an active window.
    static constexpr int HoldMs = 2000;
    // A generous guess at how long the reader takes per character.
    static constexpr int SpeakingMsPerChar = 75;

  private:
    void trySay();
    bool ready() const;
    void say(const QString& text);

    QPointer<QWidget> bar_;
    QWidget* notice_ = nullptr;
    QString now_;
    QStringList polite_;
    QElapsedTimer waiting_;
    QElapsedTimer sinceSaid_;
    qint64 speakingMs_ = 0;
    QTimer retry_;
    std::function<bool()> activeCheck_;
    std::function<void(const QString&)> sink_;
};

} // namespace duovak
