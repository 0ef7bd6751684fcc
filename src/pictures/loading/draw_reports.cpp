/*
 * A zero timer tied to receiver_ carries a copy of the message to the sink.
 */
#include "pictures/loading/draw_reports.h"

#include <QTimer>

namespace duovak {

void DrawReports::reportLater(const std::string& message) {
    QTimer::singleShot(0, &receiver_, [this, message] {
        if (sink_)
            sink_(message);
    });
}

} // namespace duovak
