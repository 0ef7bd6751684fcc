#pragma once

#include <QObject>
#include <functional>
#include <string>

namespace duovak {

// Where errors found while drawing go (a photo whose data breaks after a
// valid header): the program routes them to its error box. Pictures loaded
// without one, such as a dialog's preview, report nothing.
class DrawReports {
  public:
    using Sink = std::function<void(const std::string& message)>;

    explicit DrawReports(Sink sink) : sink_(std::move(sink)) {}
    DrawReports(const DrawReports&) = delete;
    DrawReports& operator=(const DrawReports&) = delete;

    // Hands the message to the sink at the event loop's next turn, outside
    // the paint that found it; dropped if this object is gone by then.
    void reportLater(const std::string& message);

  private:
    Sink sink_;
    QObject receiver_;
};

} // namespace duovak
