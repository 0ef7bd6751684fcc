/*
 * Tells the kind of metafile from its first bytes, reads its headers and follows the chain of
 * records to the end record without interpreting any. readLayout picks a reader, which fills in
 * the header values and where the records start; a walker then steps by each record's stated size
 * and sets the end and the count. Player::play later steps by the same sizes without testing them
 * again, so a layout has to come from here before anything is played.
 */
#include "pictures/metafile/metafile_layout.h"

#include "core/error.h"
#include "pictures/metafile/bad_record.h"
#include "pictures/metafile/metafile_limits.h"

namespace duovak::metafile {

namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t EmfSignature = 0x464D4520; // " EMF"
// Reaches past the last header field that readEmf takes, the 4 bytes at offset 84, so a single
// check covers all its reads.
constexpr std::uint64_t EmfMinHeader = 88;
constexpr std::uint64_t PlaceableSize = 22;
constexpr std::uint64_t WmfHeaderSize = 18;

[[noreturn]] void invalid() {
    throw Error("Metafile is not valid");
}
[[noreturn]] void truncated() {
    throw Error("Stream read error");
}

// Counts a whole record and moves past it; at the end record, the layout
// ends after it and the walk is over.
bool passRecord(Layout& layout, std::uint64_t& offset, std::uint64_t size, bool last) {
    // The limit bounds the count; the walk itself moves on because both walkers refuse a size
    // smaller than a record's own leading fields.
    if (++layout.records > MaxRecords)
        invalid();
    offset += size;
    if (last)
        layout.end = offset;
    return last;
}

// Reads just the first 8 bytes of each record, so the pixels that MetafileBytes has left unread do
// not matter here.
void walkEmf(const ByteReader& file, Layout& layout) {
    std::uint64_t offset = 0;
    for (;;) {
        if (!file.has(offset, 8))
            truncated(); // the file ends before its end-of-file record
        const std::uint32_t type = file.u32(offset);
        const std::uint64_t size = file.u32(offset + 4);
        if (size < 8 || size % 4 != 0)
            invalid();
        // The header record must come first and may not come again.
        if (offset == 0 ? type != EMR_HEADER : type == EMR_HEADER)
            invalid();
        if (!file.has(offset, size))
            truncated();
        if (passRecord(layout, offset, size, type == EMR_EOF))
            return;
    }
}

void walkWmf(const ByteReader& file, Layout& layout) {
    std::uint64_t offset = layout.firstRecord;
    for (;;) {
        if (!file.has(offset, 6))
            truncated();
        // Sizes count 16-bit words. Widening before doubling keeps a huge size huge: 0x80000000
        // words become 2^32 bytes instead of wrapping to 0.
        const std::uint64_t size = std::uint64_t(file.u32(offset)) * 2;
        const unsigned function = file.u16(offset + 4);
        if (size < 6)
            invalid();
        if (!file.has(offset, size)) {
            // Many writers give the end record a size of 3 words and stop the
            // file after the function; anything else that runs past the end
            // is cut short.
            if (function == META_EOF && file.has(offset, 6)) {
                // This end record is not counted. Player::play stops at its function before using
                // its size, so the size may overrun the file.
                layout.end = file.size();
                return;
            }
            truncated();
        }
        if (passRecord(layout, offset, size, function == META_EOF))
            return;
    }
}

Layout readEmf(const ByteReader& file) {
    Layout layout;
    layout.kind = Kind::Emf;
    if (!file.has(0, EmfMinHeader))
        truncated();
    const std::uint64_t headerSize = file.u32(4);
    if (headerSize < EmfMinHeader)
        invalid();
    // Takes left, top, right and bottom. The 64-bit differences cannot overflow: edges at the two
    // ends of the 32-bit range lie 2^32 - 1 apart, which is then cut to 2^30.
    auto rect = [&](std::uint64_t o) {
        const std::int64_t l = file.i32(o), t = file.i32(o + 4);
        const std::int64_t r = file.i32(o + 8), b = file.i32(o + 12);
        auto clamp = [](std::int64_t v) {
            return int(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30));
        };
        return QRect(QPoint(clamp(l), clamp(t)), QSize(clamp(r - l), clamp(b - t)));
    };
    layout.bounds = rect(8);
    layout.frame = rect(24);
    const std::int32_t devX = file.i32(72), devY = file.i32(76);
    const std::int32_t mmX = file.i32(80), mmY = file.i32(84);
    // 1920 pixels over 480 mm give 4 per millimetre. If any of the four is zero or negative, both
    // scales keep the 96 DPI default.
    if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
        layout.pxPerMmX = double(devX) / mmX;
        layout.pxPerMmY = double(devY) / mmY;
    }
    // `firstRecord` stays 0, because an EMF's header is itself the first record of the chain.
    walkEmf(file, layout);
    return layout;
}

Layout readWmf(const ByteReader& file, bool placeable) {
    Layout layout;
    std::uint64_t offset = 0;
    if (placeable) {
        layout.kind = Kind::PlaceableWmf;
        if (!file.has(0, PlaceableSize))
            truncated();
        const int left = file.i16(6), top = file.i16(8), right = file.i16(10),
                  bottom = file.i16(12);
        layout.bbox = QRect(QPoint(left, top), QSize(right - left, bottom - top));
        const unsigned inch = file.u16(14);
        layout.unitsPerInch = inch ? int(inch) : 1440;
        offset = PlaceableSize;
    } else {
        layout.kind = Kind::StandardWmf;
    }
    if (!file.has(offset, WmfHeaderSize))
        truncated();
    const unsigned type = file.u16(offset);
    const std::uint64_t headerWords = file.u16(offset + 2);
    // Needed although readLayout tests the same fields: behind a placeable header they have not
    // been looked at yet.
    if ((type != 1 && type != 2) || headerWords != 9)
        invalid();
    // That is offset 18 in a standard file and 22 + 18 = 40 in a placeable one.
    layout.firstRecord = offset + headerWords * 2;
    walkWmf(file, layout);
    return layout;
}

} // namespace

Layout readLayout(const QByteArray& bytes) {
    const ByteReader file(reinterpret_cast<const uchar*>(bytes.constData()),
                          std::uint64_t(bytes.size()));
    if (file.size() < 4)
        truncated(); // not even the first field of a header
    const std::uint32_t first = file.u32(0);
    if (first == PlaceableKey)
        return readWmf(file, true);
    if (first == EMR_HEADER) {
        if (!file.has(0, 44))
            truncated();
        if (file.u32(40) != EmfSignature)
            invalid();
        return readEmf(file);
    }
    // A standard WMF has no signature, so its first two 16-bit fields are tested together:
    // 0x00090001 is type 1 with a header of 9 words.
    const unsigned type = first & 0xFFFF, headerWords = first >> 16;
    if ((type == 1 || type == 2) && headerWords == 9)
        return readWmf(file, false);
    invalid();
}

} // namespace duovak::metafile
