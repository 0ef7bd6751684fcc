#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <string>

namespace duovak {

// What loading a JPEG file reads: its header only.
struct JpegHeader {
    QSize stored;        // as in the frame header
    int components = 0;  // 1, 3 or 4
    int colorSpace = 0;  // libjpeg's J_COLOR_SPACE of the file
    int orientation = 1; // EXIF, 1 to 8
    QSize oriented() const;
};

// Raises Error("JPEG error #%d") for a header libjpeg refuses, and for one
// that claims far more pixels than its bytes could hold.
JpegHeader readJpegHeader(const QByteArray& bytes);

// The outcome of a decode: the picture (null when nothing could be drawn) and
// the error message when libjpeg raised a fatal error.
struct DecodedImage {
    QImage image;
    std::string error;
};

// What libjpeg may allocate for one decode; only files of several scans
// (progressive) need more than a few row buffers.
constexpr size_t DefaultJpegMemoryLimit = size_t(512) << 20;

// Decodes straight to `size` (in the oriented picture's axes): exactly the
// pixels that a full decode, turned upright by the EXIF orientation and then
// shrunk or grown by sampleIndex, would give. Only the rows that are sampled
// are decoded past the entropy stage, and only one stored row is held.
// Stops early (null image) when `cancelled` is set.
DecodedImage decodeJpegSampled(const QByteArray& bytes, QSize size,
                               const std::atomic<bool>* cancelled = nullptr,
                               size_t memoryLimit = DefaultJpegMemoryLimit);

} // namespace duovak
