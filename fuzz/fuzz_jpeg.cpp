// Any bytes through the JPEG path as the program takes them: the header as
// loading reads it, then the decode a board cell asks for (its fitted size,
// the program's scan and memory limits), synchronously. Run with a timeout
// of a second per input: no file may cost more.
#include "core/error.h"
#include "pictures/fitting.h"
#include "pictures/jpeg/jpeg_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    duovak::JpegHeader header;
    try {
        header = duovak::readJpegHeader(bytes);
    } catch (const duovak::Error&) {
        return 0;
    }
    // A cell of the board: 97 x 97, the picture fitted into it.
    const QSize cell = duovak::fitPicture(header.oriented(), QSize(97, 97));
    duovak::decodeJpegSampled(bytes, cell);
    return 0;
}
