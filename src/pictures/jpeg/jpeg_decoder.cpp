#include "pictures/jpeg/jpeg_decoder.h"

#include "core/error.h"
#include "pictures/decoders.h"
#include "pictures/jpeg/coefficient_store.h"
#include "pictures/jpeg/exif_orientation.h"
#include "pictures/jpeg/jpeg_errors.h"
#include "pictures/jpeg/jpeg_picture.h"
#include "pictures/jpeg/jpeg_source.h"
#include "pictures/sampling.h"

#include <algorithm>
#include <climits>
#include <jerror.h>
#include <jpegint.h>
#include <memory>
#include <utility>
#include <vector>

namespace duovak {

namespace {

// A picture this large must come with bytes in proportion: no JPEG codes a
// block of 64 pixels in less than a bit, so 1024 pixels a byte is generous,
// and it keeps a tiny file from claiming hours of work.
constexpr qint64 AlwaysPlausiblePixels = qint64(1) << 26;
constexpr qint64 PixelsPerByte = 1024;

// Watches a decode from inside libjpeg: called between the iMCU rows of every
// scan, it stops the decode when cancelled or when the scans go beyond what
// the file can justify.
struct ScanWatch {
    jpeg_progress_mgr base{};
    const std::atomic<bool>* cancelled = nullptr;
    JpegErrorManager* errors = nullptr;
    qint64 fileBytes = 0;
    int lastScan = 0;
    qint64 scanBlocks = 0;
    bool stopped = false;
    int (*consume)(j_decompress_ptr) = nullptr; // libjpeg's own, for scans
    qint64 tailBlocks = 0;                      // decoded from the zeros after arithmetic data
};

// Whether the entropy decoder has met a marker that no restart gets past:
// what is left of its scan has no data.
bool pastData(const jpeg_decompress_struct& info) {
    const int marker = info.unread_marker;
    return marker >= 0xC0 && (marker < JPEG_RST0 || marker > JPEG_RST0 + 7);
}

// Whether the Huffman decoder has run out of data for the rest of its scan:
// every block it has yet to decode in the scan stays as it is, and no scan
// follows but the one the marker may start.
bool outOfData(const jpeg_decompress_struct& info) {
    return !info.arith_code && pastData(info) && info.entropy->insufficient_data;
}

// The rest of such a scan is skipped at once, so a frame far larger than its
// data costs what the data holds. An arithmetic decoder goes on past its data
// on zeros, by the standard's convention, and a flat picture may well end its
// scans so; but a tail beyond what the file's bytes justify is garbage, and
// is skipped too.
int consumeScan(j_decompress_ptr info) {
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    bool skip = outOfData(*info);
    if (info->arith_code && pastData(*info)) {
        for (int c = 0; c < info->comps_in_scan; ++c)
            watch->tailBlocks += qint64(info->cur_comp_info[c]->width_in_blocks) *
                                 info->cur_comp_info[c]->v_samp_factor;
        skip = watch->tailBlocks >
               std::max(JpegTailBlocksFloor, JpegTailBlocksPerByte * watch->fileBytes);
    }
    if (skip) {
        info->input_iMCU_row = info->total_iMCU_rows;
        (*info->inputctl->finish_input_pass)(info);
        return JPEG_SCAN_COMPLETED;
    }
    return watch->consume(info);
}

void watchScans(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    // The first call comes before the first scan's data is read.
    if (!watch->consume && info->coef && info->inputctl->has_multiple_scans &&
        info->global_state == DSTATE_PRELOAD) {
        watch->consume = info->coef->consume_data;
        info->coef->consume_data = consumeScan;
        if (info->inputctl->consume_input == watch->consume)
            info->inputctl->consume_input = consumeScan;
    }
    if (watch->cancelled && watch->cancelled->load(std::memory_order_relaxed)) {
        watch->stopped = true;
        std::longjmp(watch->errors->jump, 1);
    }
    if (info->input_scan_number == watch->lastScan)
        return;
    watch->lastScan = info->input_scan_number;
    for (int c = 0; c < info->comps_in_scan; ++c) {
        const jpeg_component_info* component = info->cur_comp_info[c];
        watch->scanBlocks +=
            qint64(component->width_in_blocks) * qint64(component->height_in_blocks);
    }
    const qint64 allowed = std::max(JpegScanBlocksFloor, JpegScanBlocksPerByte * watch->fileBytes);
    if (info->input_scan_number > MaxJpegScans || watch->scanBlocks > allowed)
        ERREXIT(info, JERR_BAD_PROGRESSION);
}

// One decompressor with its error manager and source; destroyed on every path.
struct Decompressor {
    jpeg_decompress_struct info{};
    JpegErrorManager errors;
    JpegSource source;
    ScanWatch watch;
    std::unique_ptr<CoefficientStore> store;

    explicit Decompressor(const ByteSource& bytes) {
        installJpegErrors(info, errors);
        jpeg_create_decompress(&info);
        attachJpegSource(info, source, bytes);
        jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
        watch.base.progress_monitor = watchScans;
        watch.errors = &errors;
        watch.fileBytes = bytes.size();
        info.progress = &watch.base;
    }
    ~Decompressor() {
        jpeg_destroy_decompress(&info);
        store.reset();
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool readHeader() {
        return jpegGuard(errors, [this] { jpeg_read_header(&info, TRUE); });
    }

    int orientation() const {
        for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
            if (m->marker == JPEG_APP0 + 1) {
                const int o = exifOrientation(m->data, m->data_length);
                if (o != 1)
                    return o;
            }
        return 1;
    }

    std::vector<std::pair<int, int>> sampling() const {
        std::vector<std::pair<int, int>> factors;
        factors.reserve(size_t(std::max(0, info.num_components)));
        for (int c = 0; c < info.num_components; ++c)
            factors.emplace_back(info.comp_info[c].h_samp_factor, info.comp_info[c].v_samp_factor);
        return factors;
    }

    // The error of a header that is valid to libjpeg but that we do not
    // decode: implausibly large, or of a colour space without a conversion.
    int refusal(qint64 byteCount) const {
        const qint64 pixels = qint64(info.image_width) * qint64(info.image_height);
        if (pixels > AlwaysPlausiblePixels && pixels / PixelsPerByte > byteCount)
            return JERR_IMAGE_TOO_BIG;
        switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
        case JCS_CMYK:
        case JCS_YCCK:
            return 0;
        default:
            return JERR_CONVERSION_NOTIMPL;
        }
    }
};

bool fourComponent(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Photoshop's inverted ink values (an Adobe marker's usual meaning).
inline QRgb fromInvertedCmyk(const JOCTET* p) {
    const unsigned k = p[3];
    return qRgb(int((p[0] * k + 127) / 255), int((p[1] * k + 127) / 255),
                int((p[2] * k + 127) / 255));
}

// Whether jpeg_skip_scanlines gives the rows a full decode gives. libjpeg-
// turbo's skip keeps its place only where the rows are sampled at most by
// halves and some component has a vertical factor of 1. Elsewhere it lands on
// the wrong rows, and in a file of several scans it moves its coefficient row
// ahead of its output row, so that a later read waits without end for rows
// beyond the picture. Such files have their unwanted rows read and dropped.
bool skipsSafely(const jpeg_decompress_struct& info) {
    if (info.max_v_samp_factor == 1)
        return true;
    if (info.max_v_samp_factor > 2)
        return false;
    for (int c = 0; c < info.num_components; ++c)
        if (info.comp_info[c].v_samp_factor == 1)
            return true;
    return false;
}

// Which stored row and column each destination line and position takes, for
// a decode to `size` (oriented) of a picture stored `stored` with EXIF
// `orientation`. Lines run across stored rows.
struct SampledLines {
    bool swap = false;
    std::vector<std::pair<int, int>> rows; // (stored row, line), by stored row
    std::vector<int> columns;              // stored column of each position across

    std::vector<int> storedRows() const {
        std::vector<int> stored;
        stored.reserve(rows.size());
        for (const auto& entry : rows)
            stored.push_back(entry.first);
        return stored;
    }
};

SampledLines sampledLines(int orientation, QSize stored, QSize size) {
    const QSize oriented = orientedSize(orientation, stored);
    SampledLines plan;
    plan.swap = swapsAxes(orientation);
    const int lines = plan.swap ? size.width() : size.height();
    const int across = plan.swap ? size.height() : size.width();
    plan.rows.reserve(size_t(lines));
    for (int i = 0; i < lines; ++i) {
        const QPoint o = plan.swap ? QPoint(sampleIndex(i, size.width(), oriented.width()), 0)
                                   : QPoint(0, sampleIndex(i, size.height(), oriented.height()));
        plan.rows.emplace_back(storedPoint(orientation, o, stored).y(), i);
    }
    plan.columns.resize(size_t(across));
    for (int j = 0; j < across; ++j) {
        const QPoint o = plan.swap ? QPoint(0, sampleIndex(j, size.height(), oriented.height()))
                                   : QPoint(sampleIndex(j, size.width(), oriented.width()), 0);
        plan.columns[size_t(j)] = storedPoint(orientation, o, stored).x();
    }
    std::sort(plan.rows.begin(), plan.rows.end());
    return plan;
}

} // namespace

QSize JpegHeader::oriented() const {
    return orientedSize(orientation, stored);
}

std::size_t JpegHeader::decodeMemory(QSize size) const {
    if (!multipleScans || size.isEmpty())
        return 0;
    const SampledLines plan = sampledLines(orientation, stored, size);
    return CoefficientStore::bound(stored, sampling, plan.storedRows(), plan.columns);
}

JpegHeader readJpegHeader(const ByteSource& bytes) {
    Decompressor d(bytes);
    const bool read = d.readHeader();
    // A file that opened but failed to read is the stream's error.
    if (d.source.readFailed)
        throw Error("Stream read error");
    if (!read)
        throw Error(jpegErrorMessage(d.errors.code));
    if (const int code = d.refusal(bytes.size()))
        throw Error(jpegErrorMessage(code));
    JpegHeader header;
    header.stored = QSize(int(d.info.image_width), int(d.info.image_height));
    header.components = d.info.num_components;
    header.colorSpace = d.info.jpeg_color_space;
    header.orientation = d.orientation();
    header.multipleScans = jpeg_has_multiple_scans(&d.info);
    header.sampling = d.sampling();
    return header;
}

JpegHeader readJpegHeader(const QByteArray& bytes) {
    return readJpegHeader(MemoryBytes(bytes));
}

namespace {

// The decompressor made ready for the sampled rows: output in Qt's layout
// with libjpeg's default methods, the coefficient store of a file of several
// scans installed, the decompression started. False on libjpeg's error.
bool startSampledDecode(Decompressor& d, const SampledLines& plan, size_t memoryLimit) {
    jpeg_decompress_struct& info = d.info;
    // libjpeg-turbo writes Qt's RGB32 layout directly.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = fourComponent(info.jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGRA;
#else
    info.out_color_space = fourComponent(info.jpeg_color_space) ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    // The library's defaults, named: the exact integer IDCT and fancy
    // upsampling. Skipping rows gives the rows of a full decode with these.
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.mem->max_memory_to_use = long(std::min<size_t>(memoryLimit, size_t(LONG_MAX)));
    if (jpeg_has_multiple_scans(&info))
        d.store = std::make_unique<CoefficientStore>(info, plan.storedRows(), plan.columns);
    return jpegGuard(d.errors, [&info] { jpeg_start_decompress(&info); });
}

// Reads the planned stored rows in order into `image`, each once, skipping
// the rows between where libjpeg's skip is sound. False on libjpeg's error
// (the decompressor's code) or when cancelled (the watch's stop), with
// `readNothing` set where a read gave no row.
bool readSampledRows(Decompressor& d, const SampledLines& plan, QImage& image,
                     const std::atomic<bool>* cancelled, bool& readNothing) {
    jpeg_decompress_struct& info = d.info;
    const bool cmyk = fourComponent(info.jpeg_color_space);
    // Rows from here on all decode alike: the first is read, the rest copy
    // it. In a file of one scan they begin two iMCU rows past the one where
    // its data ran out (every later block is zero; upsampling reads a row
    // beyond).
    int uniform = d.store ? d.store->uniformFrom() : INT_MAX;
    const auto noteEnd = [&info, &d, &uniform] {
        if (!d.store && uniform == INT_MAX && outOfData(info))
            uniform = int(std::min<qint64>(INT_MAX - 1, (qint64(info.input_iMCU_row) + 2) *
                                                            info.max_v_samp_factor * DCTSIZE));
    };
    const auto isCancelled = [cancelled, &d] {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            d.watch.stopped = true;
        return d.watch.stopped;
    };

    std::vector<JOCTET> row(size_t(info.output_width) * size_t(info.output_components));
    JSAMPROW rowPointer = row.data();
    auto* const out = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    // Along a destination row or down a destination column.
    const qsizetype lineStep = plan.swap ? 1 : stride;
    const qsizetype acrossStep = plan.swap ? stride : 1;
    const int across = int(plan.columns.size());
    int current = -1; // the stored row in the buffer
    const bool skip = skipsSafely(info);
    for (const auto& [storedRow, line] : plan.rows) {
        if (isCancelled())
            return false;
        if (storedRow != current && !(storedRow >= uniform && current >= uniform)) {
            const auto target = JDIMENSION(storedRow);
            if (skip && target > info.output_scanline && !jpegGuard(d.errors, [&info, target] {
                    jpeg_skip_scanlines(&info, target - info.output_scanline);
                }))
                return false;
            // Without the skip: one row at a time, each a step down the
            // picture (a read that gives no row ends the decode).
            while (info.output_scanline < target) {
                if (isCancelled())
                    return false;
                JDIMENSION got = 0;
                if (!jpegGuard(d.errors, [&info, &rowPointer, &got] {
                        got = jpeg_read_scanlines(&info, &rowPointer, 1);
                    }))
                    return false;
                if (got == 0) {
                    readNothing = true;
                    return false;
                }
            }
            if (!jpegGuard(d.errors,
                           [&info, &rowPointer] { jpeg_read_scanlines(&info, &rowPointer, 1); }))
                return false;
            current = storedRow;
            noteEnd();
        }
        QRgb* target = out + line * lineStep;
        if (cmyk) {
            for (int j = 0; j < across; ++j)
                target[j * acrossStep] =
                    fromInvertedCmyk(&row[4 * size_t(plan.columns[size_t(j)])]);
        } else {
            const auto* pixels = reinterpret_cast<const QRgb*>(row.data());
            for (int j = 0; j < across; ++j)
                target[j * acrossStep] = pixels[plan.columns[size_t(j)]];
        }
    }
    return true;
}

} // namespace

DecodedImage decodeJpegSampled(const QByteArray& bytes, QSize size,
                               const std::atomic<bool>* cancelled, size_t memoryLimit) {
    return decodeJpegSampled(MemoryBytes(bytes), size, cancelled, memoryLimit);
}

DecodedImage decodeJpegSampled(const ByteSource& bytes, QSize size,
                               const std::atomic<bool>* cancelled, size_t memoryLimit) {
    if (size.isEmpty())
        return {};
    Decompressor d(bytes);
    d.watch.cancelled = cancelled;
    auto failed = [&d]() -> DecodedImage {
        if (d.watch.stopped)
            return {};
        return {QImage(), jpegErrorMessage(d.errors.code)};
    };
    if (!d.readHeader())
        return failed();
    if (const int code = d.refusal(bytes.size()))
        return {QImage(), jpegErrorMessage(code)};

    const QSize stored(int(d.info.image_width), int(d.info.image_height));
    const SampledLines plan = sampledLines(d.orientation(), stored, size);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {QImage(), "Out of memory"};
    if (!startSampledDecode(d, plan, memoryLimit))
        return failed();
    bool readNothing = false;
    if (!readSampledRows(d, plan, image, cancelled, readNothing))
        return readNothing ? DecodedImage{QImage(), jpegErrorMessage(JERR_BAD_STATE)} : failed();
    // The rest of the data is not needed; the decompressor is simply destroyed.
    return {std::move(image), {}};
}

std::unique_ptr<Picture> decodeJpegFile(std::shared_ptr<const ByteSource> file) {
    const JpegHeader header = readJpegHeader(*file);
    return std::make_unique<JpegPicture>(std::move(file), header);
}

std::unique_ptr<Picture> decodeJpeg(const QByteArray& bytes) {
    auto source = std::make_shared<MemoryBytes>(bytes);
    const JpegHeader header = readJpegHeader(*source);
    return std::make_unique<JpegPicture>(std::move(source), header);
}

} // namespace duovak
