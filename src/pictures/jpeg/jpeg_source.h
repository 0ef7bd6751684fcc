#pragma once

#include <QByteArray>
#include <jpeglib.h>

namespace duovak {

// A libjpeg source over bytes held elsewhere (no copy). It behaves as the
// library's own file source does: an empty input is the fatal JERR_INPUT_EMPTY;
// running out of data later is the warning JWRN_JPEG_EOF and a fake EOI
// marker, so a truncated picture decodes with its missing part filled in.
struct JpegSource {
    jpeg_source_mgr base{};
    const JOCTET* data = nullptr;
    size_t size = 0;
};

// `source` and `bytes` must outlive the decompressor's use of them.
void attachJpegSource(jpeg_decompress_struct& info, JpegSource& source, const QByteArray& bytes);

} // namespace duovak
