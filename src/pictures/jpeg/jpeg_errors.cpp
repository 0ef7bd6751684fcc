/*
 * Turns libjpeg's fatal errors into a jump back to the guarded call, keeping the code for the
 * message.
 */
#include "pictures/jpeg/jpeg_errors.h"

namespace duovak {

namespace {

[[noreturn]] void onFatal(j_common_ptr info) {
    // Works because base is the manager's first member.
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    errors->code = errors->base.msg_code;
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr, int) {
    // Warnings (level -1) and trace messages are ignored.
}

void onOutput(j_common_ptr) {}

} // namespace

void installJpegErrors(jpeg_decompress_struct& info, JpegErrorManager& errors) {
    // Fills in every handler, so the replacements must come after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatal;
    errors.base.emit_message = onMessage;
    errors.base.output_message = onOutput;
}

std::string jpegErrorMessage(int code) {
    return "JPEG error #" + std::to_string(code);
}

} // namespace duovak
