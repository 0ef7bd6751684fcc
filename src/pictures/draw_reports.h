#pragma once

#include <functional>
#include <string>

namespace duovak {

// Where errors found while drawing go (a photo whose data breaks after a
// valid header): the program sends them to its error box.
void setDrawErrorSink(std::function<void(const std::string&)> sink);

// Hands an error found outside a handler (e.g. by a background decode) to
// the sink at the event loop's next turn.
void reportLater(const std::string& message);

// While one lives, reportLater drops what it is given: for drawing that is
// no part of the game, such as a dialog's preview.
class SilentReports {
  public:
    SilentReports();
    ~SilentReports();
    SilentReports(const SilentReports&) = delete;
    SilentReports& operator=(const SilentReports&) = delete;
};

} // namespace duovak
