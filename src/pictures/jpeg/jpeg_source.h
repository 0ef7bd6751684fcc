#pragma once

#include "pictures/loading/picture_file.h"

#include <QByteArray>
#include <jpeglib.h>
#include <vector>

namespace duovak {

// A libjpeg source over bytes held elsewhere: in memory without a copy, or
// read from an open file a chunk at a time into a buffer of its own. It
// behaves as the library's own file source does: an empty input is the fatal
// JERR_INPUT_EMPTY; running out of data later (or a failing read) is the
// warning JWRN_JPEG_EOF and a fake EOI marker, so a truncated picture decodes
// with its missing part filled in.
struct JpegSource {
    jpeg_source_mgr base{};
    const ByteSource* bytes = nullptr;
    qint64 next = 0; // offset of the first byte not yet in the buffer
    bool started = false;
    bool readFailed = false; // a read of the file failed (not its end)
    std::vector<JOCTET> buffer;
};

// `source` and `bytes` must outlive the decompressor's use of them.
void attachJpegSource(jpeg_decompress_struct& info, JpegSource& source, const ByteSource& bytes);

} // namespace duovak
