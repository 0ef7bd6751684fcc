#include "pictures/metafile/metafile_bytes.h"

#include "pictures/byte_reader.h"
#include "pictures/metafile/metafile_layout.h"

namespace duovak::metafile {

namespace {

// Smaller files, and pixels fewer than this, are read as they come.
constexpr qint64 SparseFrom = qint64(1) << 20;
constexpr qint64 LeftUnreadFrom = qint64(1) << 16;
// What is read of a record before its pixels: more than its fields.
constexpr qint64 RecordHead = 4096;
// What one read takes in.
constexpr qint64 Block = qint64(1) << 18;
constexpr std::uint32_t EmfSignature = 0x464D4520; // " EMF"

// Where a bitmap record of an EMF keeps its pixels, after the fields that
// measuring reads (its rectangles, operation and header offsets).
struct PixelFields {
    std::uint32_t type;
    std::uint64_t fieldsEnd; // past the last field read
    std::uint64_t infoAt, bitsAt;
};
constexpr PixelFields BitmapRecords[] = {
    {EMR_BITBLT, 108, 84, 92},
    {EMR_STRETCHBLT, 108, 84, 92},
    {EMR_STRETCHDIBITS, 80, 48, 56},
};

// The pixels of the record at `r` that measuring never reads: they lie
// within the record, after its fields and apart from the bitmap's header.
std::pair<std::uint64_t, std::uint64_t> unreadPixels(const ByteReader& r) {
    const std::uint32_t type = r.u32(0);
    for (const PixelFields& f : BitmapRecords) {
        if (f.type != type || !r.has(0, f.fieldsEnd))
            continue;
        const std::uint64_t infoAt = r.u32(f.infoAt), infoSize = r.u32(f.infoAt + 4);
        const std::uint64_t bitsAt = r.u32(f.bitsAt), bitsSize = r.u32(f.bitsAt + 4);
        if (bitsAt >= f.fieldsEnd && bitsAt >= infoAt + infoSize && r.has(bitsAt, bitsSize) &&
            bitsSize >= std::uint64_t(LeftUnreadFrom))
            return {bitsAt, bitsSize};
    }
    return {0, 0};
}

} // namespace

MetafileBytes::MetafileBytes(QByteArray bytes, std::shared_ptr<const ByteSource> file,
                             std::vector<std::pair<qint64, qint64>> unread)
    : bytes_(std::move(bytes)), file_(std::move(file)), unread_(std::move(unread)) {}

std::shared_ptr<MetafileBytes> MetafileBytes::read(std::shared_ptr<const ByteSource> file) {
    if (const char* data = file->data())
        return std::make_shared<MetafileBytes>(QByteArray(data, qsizetype(file->size())));
    const qint64 size = file->size();
    if (size < SparseFrom || size > PictureFile::MaxFileBytes)
        return std::make_shared<MetafileBytes>(readToEnd(*file));
    const QByteArray start = readBytes(*file, 0, 44);
    if (start.size() < 44 ||
        ByteReader(reinterpret_cast<const uchar*>(start.constData()), start.size()).u32(40) !=
            EmfSignature)
        return std::make_shared<MetafileBytes>(readToEnd(*file));

    // Untouched, the pages of what is left unread cost nothing.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const ByteReader all(reinterpret_cast<const uchar*>(bytes.constData()), size);
    // Read in large blocks from the start: [0, filled) is in, but for the
    // unread pixels behind it.
    qint64 filled = 0;
    bool ended = false; // the file gave less than it said
    auto fillTo = [&](qint64 end) {
        end = std::min(end, size);
        while (!ended && filled < end) {
            const qint64 count = std::min(std::max(end - filled, Block), size - filled);
            const QByteArray got = readBytes(*file, filled, count);
            std::copy(got.begin(), got.end(), bytes.data() + filled);
            filled += got.size();
            ended = got.size() < count;
        }
        return filled >= end;
    };
    std::vector<std::pair<qint64, qint64>> unread;
    // Record by record, as the check walks them; where the chain of records
    // breaks or ends, the rest is read whole and the check decides.
    for (qint64 offset = 0; offset + 8 <= size && fillTo(offset + 8);) {
        const std::uint32_t type = all.u32(std::uint64_t(offset));
        const qint64 length = qint64(all.u32(std::uint64_t(offset) + 4));
        if (type == EMR_EOF || length < 8 || length % 4 != 0 || length > size - offset ||
            !fillTo(offset + std::min(length, RecordHead)))
            break;
        // The fields are in; the pixels they point to may stay unread.
        const auto [at, count] =
            unreadPixels(ByteReader(all.data() + offset, std::uint64_t(length)));
        const qint64 from = std::max(offset + qint64(at), filled);
        const qint64 to = offset + qint64(at) + qint64(count);
        if (count > 0 && to > from && fillTo(from)) {
            unread.emplace_back(from, to - from);
            filled = to;
        }
        offset += length;
    }
    fillTo(size);
    if (ended)
        bytes.truncate(qsizetype(filled)); // the file shrank since it opened
    return std::shared_ptr<MetafileBytes>(
        new MetafileBytes(std::move(bytes), std::move(file), std::move(unread)));
}

const QByteArray& MetafileBytes::complete() {
    const std::lock_guard lock(mutex_);
    for (const auto& [at, count] : unread_) {
        const QByteArray got = readBytes(*file_, at, count);
        std::copy(got.begin(), got.end(), bytes_.data() + at);
    }
    unread_.clear();
    return bytes_;
}

} // namespace duovak::metafile
