// Any bytes given to the icon decoder: a picture that draws at its own
// size, or a clean error with one of the decoder's messages.
#include "fuzz_support.h"
#include "pictures/decoders.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's PNG reader warns about every broken stream; that is expected here.
    duovak::fuzz::startOffscreenQt(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    duovak::fuzz::decodeAndDrawInCell(
        data, size,
        [](const QByteArray& bytes) { return duovak::decodeIcon(bytes, QSize(97, 97)); },
        [](QSize natural, QSize) { return natural; }, "Icon image is not valid");
    return 0;
}
