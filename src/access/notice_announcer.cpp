#include "access/notice_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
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

QString joined(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QStringLiteral(". ") + second;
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
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &NoticeAnnouncer::trySay);
    // A box or window that becomes active may free a waiting message.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!now_.isEmpty() || !polite_.isEmpty())
            retry_.start(0);
    });
}

NoticeAnnouncer::~NoticeAnnouncer() {
    delete bar_.data();
}

void NoticeAnnouncer::announce(const QString& text, Manner manner) {
    if (text.isEmpty())
        return;
    if (manner == Manner::Now)
        now_ = joined(now_, text);
    else
        polite_ << text;
    // Said from the event loop, once whatever called has finished: a box it
    // opens is then on its way.
    if (!retry_.isActive())
        retry_.start(0);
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

void NoticeAnnouncer::trySay() {
    if (now_.isEmpty() && polite_.isEmpty())
        return;
    if (const Readiness now = readiness(); now != Readiness::Ready) {
        if (!waiting_.isValid())
            waiting_.start();
        if (waiting_.elapsed() >= (now == Readiness::BoxOpening ? BoxHoldMs : HoldMs)) {
            now_.clear();
            polite_.clear();
            waiting_.invalidate();
            return;
        }
        retry_.start(50);
        return;
    }
    waiting_.invalidate();
    if (now_.isEmpty() && sinceSaid_.isValid()) {
        // Only polite ones: they wait until the last message has been said.
        const qint64 left = speakingMs_ - sinceSaid_.elapsed();
        if (left > 0) {
            retry_.start(int(left));
            return;
        }
    }
    // Polite ones follow what is said now, in the same message.
    QString text = now_;
    for (const QString& polite : std::as_const(polite_))
        text = joined(text, polite);
    now_.clear();
    polite_.clear();
    say(text);
}

void NoticeAnnouncer::say(const QString& text) {
    sinceSaid_.start();
    speakingMs_ = qint64(text.size()) * SpeakingMsPerChar;
    if (sink_) {
        sink_(text);
        return;
    }
    // The name carries the text: readers read a notification by its name.
    notice_->setAccessibleName(text);
    QAccessibleEvent event(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

} // namespace duovak

#include "notice_announcer.moc"
