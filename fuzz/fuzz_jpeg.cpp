// Any bytes through the JPEG path: the header as loading reads it, then the
// decode straight to a small size, synchronously.
#include "core/error.h"
#include "pictures/jpeg/jpeg_decoder.h"

#include <algorithm>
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
    const QSize natural = header.oriented();
    const QSize target(std::min(natural.width(), 24), std::min(natural.height(), 24));
    // Progressive files hold all coefficients; keep that within the fuzzer's limit.
    duovak::decodeJpegSampled(bytes, target, nullptr, size_t(256) << 20);
    return 0;
}
