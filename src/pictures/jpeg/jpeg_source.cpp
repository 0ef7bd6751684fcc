#include "pictures/jpeg/jpeg_source.h"

#include <cstdio>
#include <jerror.h>

namespace duovak {

namespace {

const JOCTET FakeEoi[2] = {0xFF, JPEG_EOI};
// What one read takes from a file: small enough that the header alone
// costs little, large enough that a photo needs few reads.
constexpr qint64 ChunkBytes = qint64(1) << 16;

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    const ByteSource& bytes = *source->bytes;
    qint64 got = 0;
    if (const char* data = bytes.data()) {
        // In memory: the whole rest at once, without a copy.
        if (source->next < bytes.size()) {
            source->base.next_input_byte = reinterpret_cast<const JOCTET*>(data) + source->next;
            got = bytes.size() - source->next;
        }
    } else {
        if (source->buffer.empty())
            source->buffer.resize(size_t(ChunkBytes));
        got =
            bytes.readAt(source->next, reinterpret_cast<char*>(source->buffer.data()), ChunkBytes);
        source->base.next_input_byte = source->buffer.data();
        source->readFailed = source->readFailed || got < 0;
    }
    if (got <= 0) {
        if (!source->started)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->base.next_input_byte = FakeEoi;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    source->started = true;
    source->next += got;
    source->base.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
        return;
    const auto inBuffer = static_cast<long>(source->base.bytes_in_buffer);
    if (count <= inBuffer) {
        source->base.next_input_byte += count;
        source->base.bytes_in_buffer -= size_t(count);
        return;
    }
    // Past the buffer: the skipped bytes of a file are never read.
    source->next += count - inBuffer;
    source->base.bytes_in_buffer = 0;
    if (source->next >= source->bytes->size())
        fillInput(info); // the end: the fake EOI
}

void termSource(j_decompress_ptr) {}

} // namespace

void attachJpegSource(jpeg_decompress_struct& info, JpegSource& source, const ByteSource& bytes) {
    source.bytes = &bytes;
    source.next = 0;
    source.started = false;
    source.readFailed = false;
    source.base.init_source = initSource;
    source.base.fill_input_buffer = fillInput;
    source.base.skip_input_data = skipInput;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = termSource;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    info.src = &source.base;
}

} // namespace duovak
