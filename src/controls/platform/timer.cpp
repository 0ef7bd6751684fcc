/*
 * Wraps one QObject timer whose id doubles as the enabled state, 0 meaning stopped; its events
 * reach the handler through the dispatch.
 */
#include "controls/platform/timer.h"

#include "controls/platform/dispatch.h"
#include "core/error.h"
#include "core/texts.h"

#include <QTimerEvent>

namespace duovak {

Timer::Timer(QString name, Dispatch dispatch, QObject* parent)
    : QObject(parent), name_(std::move(name)), dispatch_(dispatch) {}

Timer::~Timer() {
    if (id_ != 0)
        killTimer(id_);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == this->enabled())
        return;
    if (!enabled) {
        killTimer(id_);
        id_ = 0;
        return;
    }
    const int id = startSystemTimer(interval_);
    if (id == 0)
        throw Error(texts::NotEnoughTimers);
    // Stored only after the check, so a refused timer throws and leaves this one disabled.
    id_ = id;
}

void Timer::setInterval(int milliseconds) {
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (enabled()) {
        killTimer(id_);
        // Without the zero, setEnabled(true) would return early and nothing would tick. If the
        // restart is refused, the new interval stays.
        id_ = 0;
        setEnabled(true);
    }
}

int Timer::startSystemTimer(int milliseconds) {
    return startTimer(milliseconds, Qt::PreciseTimer);
}

void Timer::tick() {
    if (onTimer_)
        dispatch_(onTimer_);
}

void Timer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == id_)
        tick();
}

} // namespace duovak
