#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>

namespace duovak {

// libjpeg's error manager for us: a fatal error records the library's message
// code and jumps back to the guard that made the call; warnings and trace
// messages are dropped. Nothing is ever thrown through libjpeg's frames: the
// guard returns false and the caller throws from C++ code.
struct JpegErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    int code = 0;
};

void installJpegErrors(jpeg_decompress_struct& info, JpegErrorManager& errors);

// "JPEG error #%d" with the message code.
std::string jpegErrorMessage(int code);

// Runs `call` (calls into libjpeg, with only trivially destructible locals)
// and returns false when libjpeg raised a fatal error in it.
template <class Call> bool jpegGuard(JpegErrorManager& errors, Call&& call) {
    if (setjmp(errors.jump))
        return false;
    call();
    return true;
}

} // namespace duovak
