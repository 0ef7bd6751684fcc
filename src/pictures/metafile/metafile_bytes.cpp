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
    auto readIn = [&](qint64 from, qint64 count) {
        const QByteArray got = readBytes(*file, from, count);
        std::copy(got.begin(), got.end(), bytes.data() + from);
        return got.size() == count;
    };
    std::vector<std::pair<qint64, qint64>> unread;
    // Record by record, as the check walks them; where the chain of records
    // breaks or ends, the rest is read whole and the check decides.
    qint64 offset = 0;
    for (;;) {
        if (offset + 8 > size || !readIn(offset, 8))
            break;
        const std::uint32_t type = all.u32(std::uint64_t(offset));
        const qint64 length = qint64(all.u32(std::uint64_t(offset) + 4));
        if (length < 8 || length % 4 != 0 || length > size - offset)
            break;
        // The fields first; the pixels they point to may stay unread.
        const qint64 head = std::min(length, RecordHead);
        if (!readIn(offset + 8, head - 8))
            break;
        auto [at, count] = unreadPixels(ByteReader(all.data() + offset, std::uint64_t(length)));
        qint64 from = qint64(at), to = qint64(at) + qint64(count);
        if (count == 0 || to <= head)
            from = to = length; // all of it is read
        from = std::max(from, head);
        if (!readIn(offset + head, from - head) || !readIn(offset + to, length - to))
            break;
        if (to > from)
            unread.emplace_back(offset + from, to - from);
        offset += length;
        if (type == EMR_EOF)
            break;
    }
    if (offset < size) {
        const QByteArray rest = readBytes(*file, offset, size - offset);
        std::copy(rest.begin(), rest.end(), bytes.data() + offset);
        bytes.truncate(qsizetype(offset + rest.size())); // a file that shrank meanwhile
    }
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
