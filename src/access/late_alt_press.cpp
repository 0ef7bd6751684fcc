#include "access/late_alt_press.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMenu>

namespace duovak {

namespace {

bool isAlt(const QEvent* event) {
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

} // namespace

bool LateAltPressFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A raw key reaches its window first as a shortcut override, before
        // the bridge can hold its press.
        if (watched->isWindowType() && isAlt(event)) {
            altDown_ = true;
            menuSince_ = false;
        }
        break;
    case QEvent::Show:
        if (altDown_ && qobject_cast<QMenu*>(watched) != nullptr)
            menuSince_ = true;
        break;
    case QEvent::KeyPress:
        if (watched->isWindowType() && isAlt(event)) {
            // With a reader active the bridge holds the raw press and
            // delivers it again later; the copy it delivers decides.
            if (event->spontaneous() && QAccessible::isActive())
                break;
            const bool late = altDown_ && menuSince_ && !event->spontaneous();
            altDown_ = false;
            menuSince_ = false;
            return late;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace duovak
