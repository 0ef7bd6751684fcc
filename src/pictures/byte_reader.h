#pragma once

#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace duovak {

// Raised when a read would pass the end of the bytes: the file (or the
// record) is shorter than its headers say.
struct BytesEnded {};

// Bounds-checked little-endian reading from a span of bytes: in order from a
// cursor (`u32()`), or at an offset from the start (`u32(offset)`). Offsets
// and lengths are 64-bit and unsigned, so no claim can wrap around.
class ByteReader {
  public:
    ByteReader() = default;
    ByteReader(const uchar* data, std::uint64_t size) : data_(data), size_(size) {}
    ByteReader(const uchar* data, qint64 size)
        : ByteReader(data, std::uint64_t(size < 0 ? 0 : size)) {}

    std::uint64_t size() const { return size_; }
    const uchar* data() const { return data_; }

    // At an offset.
    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    void need(std::uint64_t offset, std::uint64_t length) const {
        if (!has(offset, length))
            throw BytesEnded{};
    }
    ByteReader sub(std::uint64_t offset, std::uint64_t length) const {
        need(offset, length);
        return ByteReader(data_ + offset, length);
    }
    unsigned u8(std::uint64_t o) const {
        need(o, 1);
        return data_[o];
    }
    unsigned u16(std::uint64_t o) const {
        need(o, 2);
        return unsigned(data_[o]) | unsigned(data_[o + 1]) << 8;
    }
    int i16(std::uint64_t o) const { return int(std::int16_t(std::uint16_t(u16(o)))); }
    std::uint32_t u32(std::uint64_t o) const {
        need(o, 4);
        return std::uint32_t(data_[o]) | std::uint32_t(data_[o + 1]) << 8 |
               std::uint32_t(data_[o + 2]) << 16 | std::uint32_t(data_[o + 3]) << 24;
    }
    std::int32_t i32(std::uint64_t o) const { return std::int32_t(u32(o)); }
    float f32(std::uint64_t o) const {
        const std::uint32_t bits = u32(o);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // In order, from the cursor.
    qint64 position() const { return qint64(position_); }
    qint64 remaining() const { return qint64(size_ - position_); }
    const uchar* here() const { return data_ + position_; }
    // Throws BytesEnded unless n more bytes are there.
    void need(qint64 n) const {
        if (n < 0 || n > remaining())
            throw BytesEnded{};
    }
    void seek(qint64 position) {
        if (position < 0 || std::uint64_t(position) > size_)
            throw BytesEnded{};
        position_ = std::uint64_t(position);
    }
    void skip(qint64 n) {
        need(n);
        position_ += std::uint64_t(n);
    }
    quint8 u8() { return quint8(u8(advance(1))); }
    quint16 u16() { return quint16(u16(advance(2))); }
    quint32 u32() { return u32(advance(4)); }
    qint32 i32() { return qint32(u32()); }

  private:
    // The cursor's offset before moving it on by n.
    std::uint64_t advance(std::uint64_t n) {
        need(position_, n);
        const std::uint64_t at = position_;
        position_ += n;
        return at;
    }

    const uchar* data_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace duovak
