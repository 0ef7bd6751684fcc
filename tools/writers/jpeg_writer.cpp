/*
 * Compresses images to JPEG in memory through libjpeg, and derives altered copies from finished
 * files. writeJpeg sets up the compressor from its options, feeds it one converted row at a time
 * and copies the result out of libjpeg's buffer. Errors inside the library leave by longjmp and
 * surface as std::runtime_error. The functions at the end work on the bytes alone: they find a
 * marker, then repeat a scan, add bare scan headers or overwrite the frame size, and return an
 * empty array when the marker is not found.
 */
#include "writers/jpeg_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace duovak::writers {

namespace {

// base has to stay the first member: libjpeg only knows a pointer to it, and onError casts that
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the process, and a replacement must not return. The jump lands at the
// setjmp in writeJpeg.
void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// The smallest EXIF block that carries an orientation: a big-endian TIFF
// header and one IFD with the one entry 0x0112.
QByteArray exifWithOrientation(int orientation) {
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    QByteArray exif("Exif\0\0", 6);
    const unsigned char tiff[] = {
        'M',  'M',  0, 42, 0, 0, 0, 8, // header, IFD at 8
        0,    1,                       // one entry
        0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, static_cast<unsigned char>(orientation), 0, 0, // SHORT
        0,    0,    0, 0, // no next IFD
    };
    exif.append(reinterpret_cast<const char*>(tiff), sizeof tiff);
    return exif;
}

} // namespace

// The largest channel becomes K and the others are stored relative to it. For (200, 100, 50) that
// is 255, 128, 64 with K 200, and 128 * 200 / 255 leads back to 100. Black has K 0 and would
// divide by zero, so its inks are set to 255.
void invertedCmykFromRgb(QRgb rgb, unsigned char cmyk[4]) {
    const int r = qRed(rgb);
    const int g = qGreen(rgb);
    const int b = qBlue(rgb);
    const int k = std::max({r, g, b}); // inverted: 255 is no black ink
    auto channel = [k](int v) {
        return static_cast<unsigned char>(k == 0 ? 255 : (v * 255 + k / 2) / k);
    };
    cmyk[0] = channel(r);
    cmyk[1] = channel(g);
    cmyk[2] = channel(b);
    cmyk[3] = static_cast<unsigned char>(k);
}

QByteArray writeJpeg(const QImage& source, const JpegOptions& options) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        throw std::invalid_argument("writeJpeg: empty image");

    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Everything the jump can skip lives outside this scope.
    std::vector<unsigned char> row;
    std::vector<jpeg_scan_info> script;
    // setjmp returns 0 on the way in and 1 after onError, so this block runs only when libjpeg has
    // failed. The throw happens here, outside the library's C frames.
    if (setjmp(errors.jump)) {
        char text[JMSG_LENGTH_MAX];
        errors.base.format_message(reinterpret_cast<j_common_ptr>(&info), text);
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error(std::string("writeJpeg: ") + text);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());

    using Model = JpegOptions::Model;
    switch (options.model) {
    case Model::YCbCr:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case Model::Grey:
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case Model::Cmyk:
    case Model::Ycck:
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        break;
    }
    // Needs in_color_space, from which it picks the colour space of the file. It and
    // jpeg_set_colorspace both reset the components' sampling factors, so the factors can only be
    // set afterwards.
    jpeg_set_defaults(&info);
    if (options.model == Model::Cmyk)
        jpeg_set_colorspace(&info, JCS_CMYK); // writes the Adobe marker, transform 0
    if (options.model == Model::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK); // Adobe marker, transform 2
    jpeg_set_quality(&info, options.quality, TRUE);
    // Subsampling is expressed by raising the full components, not by lowering chroma: S420 gives
    // component 0 factors of 2 x 2 against 1 x 1. Grey has nothing to set it against.
    if (options.model != Model::Grey) {
        int h = 1;
        int v = 1;
        if (options.subsampling == JpegOptions::Subsampling::S422)
            h = 2;
        if (options.subsampling == JpegOptions::Subsampling::S420)
            h = v = 2;
        for (int c = 0; c < info.num_components; ++c) {
            // Luma (and K) full, chroma subsampled.
            const bool full = c == 0 || c == 3;
            info.comp_info[c].h_samp_factor = full ? h : 1;
            info.comp_info[c].v_samp_factor = full ? v : 1;
        }
    }
    // Pairs beyond the number of components are ignored, and components without a pair keep the
    // factors set above.
    for (size_t c = 0; c < options.samplingFactors.size() && int(c) < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = options.samplingFactors[c].first;
        info.comp_info[c].v_samp_factor = options.samplingFactors[c].second;
    }
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.progressive)
        jpeg_simple_progression(&info);
    for (const JpegOptions::Scan& scan : options.scans) {
        jpeg_scan_info each{};
        each.comps_in_scan = std::min(int(scan.components.size()), MAX_COMPS_IN_SCAN);
        for (int c = 0; c < each.comps_in_scan; ++c)
            each.component_index[c] = scan.components[size_t(c)];
        each.Ss = scan.ss, each.Se = scan.se, each.Ah = scan.ah, each.Al = scan.al;
        script.push_back(each);
    }
    // Replaces the script that jpeg_simple_progression may have installed. libjpeg keeps the
    // pointer, so it is taken once the vector has stopped growing, and the vector must outlive the
    // compression.
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    info.restart_interval = static_cast<unsigned int>(options.restartInterval);

    jpeg_start_compress(&info, TRUE);
    // Extra markers are accepted only between jpeg_start_compress and the first row.
    if (options.exifOrientation > 0) {
        const QByteArray exif = exifWithOrientation(options.exifOrientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          static_cast<unsigned int>(exif.size()));
    }
    row.resize(size_t(image.width()) * size_t(info.input_components));
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the next
    // source row.
    while (info.next_scanline < info.image_height) {
        const uchar* in = image.constScanLine(int(info.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            const uchar* p = in + 3 * x;
            switch (options.model) {
            case Model::YCbCr:
                row[3 * size_t(x)] = p[0];
                row[3 * size_t(x) + 1] = p[1];
                row[3 * size_t(x) + 2] = p[2];
                break;
            case Model::Grey:
                row[size_t(x)] = static_cast<unsigned char>(qGray(p[0], p[1], p[2]));
                break;
            case Model::Cmyk:
            case Model::Ycck:
                invertedCmykFromRgb(qRgb(p[0], p[1], p[2]), &row[4 * size_t(x)]);
                break;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final only after jpeg_finish_compress. The bytes are copied
    // because libjpeg allocated the buffer with malloc and it is freed next.
    QByteArray result(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return result;
}

} // namespace duovak::writers

namespace duovak::writers {

namespace {

// The last SOS marker: entropy-coded data stuffs every 0xFF with 0x00, so
// FF DA stands only for a marker.
qsizetype lastScan(const QByteArray& file) {
    // Searches backwards, so the first hit is the last scan; the result is the offset of its 0xFF
    // byte.
    for (qsizetype i = file.size() - 2; i >= 2; --i)
        if (uchar(file[i]) == 0xFF && uchar(file[i + 1]) == 0xDA)
            return i;
    return -1;
}

} // namespace

// Expects the file to end with the two-byte end marker and inserts the copies before it. With 1000
// bytes and the last scan at 900, each copy is 98 bytes, so three of them give 1294. Zero times
// returns the file as it was.
QByteArray withRepeatedLastScan(const QByteArray& progressive, int times) {
    const qsizetype scan = lastScan(progressive);
    const qsizetype end = progressive.size() - 2; // the EOI
    if (scan < 0)
        return {};
    const QByteArray repeated = progressive.mid(scan, end - scan);
    QByteArray file = progressive.left(end);
    for (int i = 0; i < times; ++i)
        file += repeated;
    return file + progressive.mid(end);
}

QByteArray withEmptyScans(const QByteArray& progressive, int count) {
    const qsizetype scan = lastScan(progressive);
    if (scan < 0)
        return {};
    // The length field counts its own two bytes but not the marker, hence 2 + length below. A scan
    // of one component has length 8, so 10 bytes are copied each time.
    const int length = (uchar(progressive[scan + 2]) << 8) | uchar(progressive[scan + 3]);
    const QByteArray header = progressive.mid(scan, 2 + length);
    const qsizetype end = progressive.size() - 2;
    QByteArray file = progressive.left(end);
    for (int i = 0; i < count; ++i)
        file += header;
    return file + progressive.mid(end);
}

QByteArray withClaimedSize(const QByteArray& file, int width, int height) {
    for (qsizetype i = 0; i + 9 < file.size(); ++i) {
        // Frame headers use the markers C0 to CF except C4, C8 and CC, which have other meanings.
        // The first match from the start is patched.
        const auto marker = uchar(file[i + 1]);
        if (uchar(file[i]) != 0xFF || marker < 0xC0 || marker > 0xCF || marker == 0xC4 ||
            marker == 0xC8 || marker == 0xCC)
            continue;
        QByteArray patched = file;
        // Marker, length and precision take 5 bytes, then come height and width, high byte first.
        // A width of 640 is stored as 0x02 0x80; both values must fit in 16 bits.
        patched[i + 5] = char(height >> 8);
        patched[i + 6] = char(height & 0xFF);
        patched[i + 7] = char(width >> 8);
        patched[i + 8] = char(width & 0xFF);
        return patched;
    }
    return {};
}

} // namespace duovak::writers
