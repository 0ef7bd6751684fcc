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

} // namespace duovak
