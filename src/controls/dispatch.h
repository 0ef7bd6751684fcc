#pragma once

#include <functional>
#include <string>

namespace duovak {

// Every entry from the event loop (menu command, press, tick) runs through
// here: an error ends the handler and is shown in the error box; nothing ever
// propagates into Qt's event loop.
void dispatch(const std::function<void()>& handler);

// The error box's text: "." appended when the last character sorts after ".".
std::string withFullStop(const std::string& message);

// Shows an error found outside a handler (e.g. by a background decode) in
// the error box at the event loop's next turn, through the dispatch.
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
