// Any bytes given to the bitmap decoder: a picture that draws, or a clean
// error with one of the decoder's messages.
#include "fuzz_support.h"
#include "pictures/decoders.h"
#include "pictures/fitting.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    duovak::fuzz::startOffscreenQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    duovak::fuzz::decodeAndDrawInCell(
        data, size, duovak::decodeBitmap,
        [](QSize natural, QSize cell) { return duovak::fitPicture(natural, cell); },
        "Bitmap image is not valid");
    return 0;
}
