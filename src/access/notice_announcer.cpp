#include "access/notice_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace duovak {

namespace {

// A widget that a reader sees in the given role.
class RoleWidget : public QWidget {
    Q_OBJECT

  public:
    RoleWidget(QWidget* parent, QAccessible::Role role) : QWidget(parent), role_(role) {}
    QAccessible::Role role() const { return role_; }

  private:
    QAccessible::Role role_;
};

QAccessibleInterface* roleWidgetFactory(const QString&, QObject* object) {
    if (auto* widget = dynamic_cast<RoleWidget*>(object))
        return new QAccessibleWidget(widget, widget->role());
    return nullptr;
}

// The words of the texts, as they are now, in one message; `once` leaves
// out words it holds already (a polite message said again).
void addWords(QStringList& words, const std::vector<Announcer::Text>& texts, bool once) {
    for (const Announcer::Text& text : texts)
        if (QString said = text(); !said.isEmpty() && !(once && words.contains(said)))
            words << std::move(said);
}

} // namespace

NoticeAnnouncer::NoticeAnnouncer(QWidget& window, QObject* parent) : QObject(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(roleWidgetFactory);
        return true;
    }();
    (void)installed;
    bar_ = new RoleWidget(&window, QAccessible::StatusBar);
    bar_->setObjectName(QStringLiteral("ReaderNotices"));
    bar_->hide();
    notice_ = new RoleWidget(bar_, QAccessible::Notification);
    notice_->setObjectName(QStringLiteral("ReaderNotice"));
    label_ = new QLabel(notice_);
    label_->setObjectName(QStringLiteral("ReaderNoticeText"));
    elapsed_.start();
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &NoticeAnnouncer::sayWhatIsDue);
    // A box or window that becomes active may free a waiting message.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!now_.empty() || !polite_.empty())
            retryIn(0);
    });
}

NoticeAnnouncer::~NoticeAnnouncer() {
    delete bar_.data();
}

void NoticeAnnouncer::announce(Text text, Manner manner) {
    if (!text)
        return;
    (manner == Manner::Now ? now_ : polite_).push_back(std::move(text));
    // Said from the event loop, once whatever called has finished: a box it
    // opens is then on its way. What is said now does not wait for a
    // polite message's turn.
    if (manner == Manner::Now || !retry_.isActive())
        retryIn(0);
}

void NoticeAnnouncer::retryIn(int ms) {
    dueAt_ = now() + ms;
    retry_.start(ms);
}

qint64 NoticeAnnouncer::now() const {
    return clock_ ? clock_() : elapsed_.elapsed();
}

NoticeAnnouncer::Readiness NoticeAnnouncer::readiness() const {
    if (readiness_)
        return readiness_();
    QWidget* active = QApplication::activeWindow();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != active && modal->isVisible())
        return Readiness::BoxOpening;
    return active ? Readiness::Ready : Readiness::Away;
}

void NoticeAnnouncer::sayWhatIsDue() {
    dueAt_ = -1;
    if (now_.empty() && polite_.empty())
        return;
    const qint64 time = now();
    if (const Readiness ready = readiness(); ready != Readiness::Ready) {
        if (waitingSince_ < 0)
            waitingSince_ = time;
        if (time - waitingSince_ >= (ready == Readiness::BoxOpening ? BoxHoldMs : HoldMs)) {
            now_.clear();
            polite_.clear();
            waitingSince_ = -1;
            return;
        }
        retryIn(50);
        return;
    }
    waitingSince_ = -1;
    if (now_.empty() && time < spokenUntil_) {
        // Only polite ones: they wait until the last message has been said.
        retryIn(int(spokenUntil_ - time));
        return;
    }
    std::vector<Text> polite = std::exchange(polite_, {});
    // A polite message that has not had its time is cut off by this one,
    // which says it again.
    if (!now_.empty() && time < spokenUntil_)
        polite.insert(polite.begin(), politeSaid_.begin(), politeSaid_.end());
    QStringList words;
    addWords(words, std::exchange(now_, {}), false);
    const qsizetype urgent = words.size();
    addWords(words, polite, true);
    politeSaid_ = words.size() > urgent ? std::move(polite) : std::vector<Text>{};
    if (!words.isEmpty())
        say(words.join(QStringLiteral(". ")));
}

void NoticeAnnouncer::say(const QString& text) {
    spokenUntil_ = now() + qint64(text.size()) * SpeakingMsPerChar;
    if (sink_) {
        sink_(text);
        return;
    }
    label_->setText(text);
    QAccessibleEvent event(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace duovak

#include "notice_announcer.moc"
