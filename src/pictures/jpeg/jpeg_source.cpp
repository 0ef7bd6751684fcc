#include "pictures/jpeg/jpeg_source.h"

#include <cstdio>
#include <jerror.h>

namespace duovak {

namespace {

const JOCTET FakeEoi[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (source->size == 0)
        ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source->base.next_input_byte = FakeEoi;
    source->base.bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr* source = info->src;
    if (count <= 0)
        return;
    while (static_cast<size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        fillInput(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

} // namespace

void attachJpegSource(jpeg_decompress_struct& info, JpegSource& source, const QByteArray& bytes) {
    source.data = reinterpret_cast<const JOCTET*>(bytes.constData());
    source.size = static_cast<size_t>(bytes.size());
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInput;
    source.base.skip_input_data = skipInput;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    source.base.next_input_byte = source.data;
    source.base.bytes_in_buffer = source.size;
    info.src = &source.base;
}

} // namespace duovak
