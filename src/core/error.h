#pragma once

#include <stdexcept>
#include <string>

namespace duovak {

// The one error type of the program. Raised anywhere inside a handler; the
// dispatch shows its message in the error box.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace duovak
