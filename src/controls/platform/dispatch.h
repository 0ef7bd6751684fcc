#pragma once

#include <functional>
#include <string>

namespace duovak {

class Boxes;

// Every entry from the event loop (menu command, press, tick) runs through
// here: an error ends the handler and is shown in the error box of the
// boxes it was made with; nothing ever propagates into Qt's event loop.
class Dispatch {
  public:
    explicit Dispatch(Boxes& boxes) : boxes_(&boxes) {}

    void operator()(const std::function<void()>& handler) const;

  private:
    Boxes* boxes_;
};

// The error box's text: "." appended when the last character sorts after ".".
std::string withFullStop(const std::string& message);

} // namespace duovak
