#pragma once

#include <stdexcept>
#include <string>

namespace duovak {

// The one error type of the program. Raised anywhere inside a handler; the
// dispatch shows its message in the error box. Copyable, as every exception
// is: a throw copies it.
class Error : public std::runtime_error { // clazy:exclude=copyable-polymorphic
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace duovak
