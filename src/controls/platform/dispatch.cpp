#include "controls/platform/dispatch.h"

#include "core/boxes.h"
#include "core/error.h"

#include <exception>

namespace duovak {

std::string withFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void Dispatch::operator()(const std::function<void()>& handler) const {
    std::string message;
    try {
        handler();
        return;
    } catch (const Error& error) {
        message = error.what();
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        // Nothing may cross into Qt's event loop, whatever was thrown.
        message = "Unknown error";
    }
    // The box runs outside the catch, so a tick inside it may raise again.
    try {
        boxes_->error(QString::fromStdString(withFullStop(message)));
    } catch (...) {
        // A failing error box has nowhere left to report to.
    }
}

} // namespace duovak
