#pragma once

#include "pictures/loading/picture_file.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace duovak {

// What loading a JPEG file reads: its header only.
struct JpegHeader {
    QSize stored;                              // as in the frame header
    int components = 0;                        // 1, 3 or 4
    int colorSpace = 0;                        // libjpeg's J_COLOR_SPACE of the file
    int orientation = 1;                       // EXIF, 1 to 8
    bool multipleScans = false;                // progressive, or one scan a component
    std::vector<std::pair<int, int>> sampling; // (h, v) of each component
    QSize oriented() const;
    // What a decode to `size` (oriented) holds at once beyond a few rows: a
    // file of several scans keeps its coefficients until its last scan, in
    // full only under the drawn pixels.
    std::size_t decodeMemory(QSize size) const;
};

// Raises Error("JPEG error #%d") for a header libjpeg refuses, and for one
// that claims far more pixels than its bytes could hold. Reads no more of
// the bytes than the header takes.
JpegHeader readJpegHeader(const ByteSource& bytes);
JpegHeader readJpegHeader(const QByteArray& bytes);

// The outcome of a decode: the picture (null when nothing could be drawn) and
// the error message when libjpeg raised a fatal error or a limit was hit.
struct DecodedImage {
    QImage image;
    std::string error;
};

// What libjpeg may allocate for one decode; only files of several scans
// (progressive) need more than a few row buffers.
constexpr size_t DefaultJpegMemoryLimit = size_t(512) << 20;

// A decode's work is bounded by its file, not by what its headers claim:
// encoders write up to a dozen scans, and a scan costs in proportion to the
// blocks it covers, while every block of a real file takes bits. A file that
// goes beyond either bound ends with the error JERR_BAD_PROGRESSION.
constexpr int MaxJpegScans = 100;
constexpr qint64 JpegScanBlocksFloor = qint64(1) << 22;
constexpr qint64 JpegScanBlocksPerByte = 256;
// Arithmetic-coded scans go on past their data on zero bits: blocks decoded
// so beyond this many are left as the scans before left them.
constexpr qint64 JpegTailBlocksFloor = qint64(1) << 16;
constexpr qint64 JpegTailBlocksPerByte = 8;

// Decodes straight to `size` (in the oriented picture's axes): exactly the
// pixels that a full decode, turned upright by the EXIF orientation and then
// shrunk or grown by sampleIndex, would give. Only the rows that are sampled
// are decoded past the entropy stage (except in files of unusual vertical
// sampling, where libjpeg's skip is not to be trusted), and only one stored
// row is held.
// Stops early (null image, no error) when `cancelled` is set: it is looked
// at between scans and between rows.
DecodedImage decodeJpegSampled(const ByteSource& bytes, QSize size,
                               const std::atomic<bool>* cancelled = nullptr,
                               size_t memoryLimit = DefaultJpegMemoryLimit);
DecodedImage decodeJpegSampled(const QByteArray& bytes, QSize size,
                               const std::atomic<bool>* cancelled = nullptr,
                               size_t memoryLimit = DefaultJpegMemoryLimit);

} // namespace duovak
