/*
 * Passes drawing errors to one replaceable sink from the event loop, unless a SilentReports object
 * is alive on the reporting thread.
 */
#include "pictures/draw_reports.h"

#include <QCoreApplication>
#include <QTimer>

namespace duovak {

namespace {
thread_local int silent = 0;
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> theSink;
    return theSink;
}
} // namespace

void setDrawErrorSink(std::function<void(const std::string&)> newSink) {
    sink() = std::move(newSink);
}

SilentReports::SilentReports() {
    ++silent;
}
SilentReports::~SilentReports() {
    --silent;
}

void reportLater(const std::string& message) {
    if (silent > 0)
        return;
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // Silence is judged when reporting, but the sink is looked up on delivery, so one replaced
    // meanwhile gets the message.
    QTimer::singleShot(0, app, [message] {
        if (sink())
            sink()(message);
    });
}

} // namespace duovak
