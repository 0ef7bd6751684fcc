#pragma once

#include <QtGlobal>
#include <cstdint>
#include <cstring>

namespace duovak::metafile {

// A record's content does not hold what it claims. The player stops on it;
// at load it makes the file invalid.
struct BadRecord {};

// Bounds-checked little-endian reads over one record (or a whole file).
// Offsets and lengths are 64-bit, so no claim can wrap around.
class RecordReader {
  public:
    RecordReader() = default;
    RecordReader(const uchar* data, std::uint64_t size) : data_(data), size_(size) {}

    std::uint64_t size() const { return size_; }
    const uchar* data() const { return data_; }
    bool has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    void need(std::uint64_t offset, std::uint64_t length) const {
        if (!has(offset, length))
            throw BadRecord{};
    }
    RecordReader sub(std::uint64_t offset, std::uint64_t length) const {
        need(offset, length);
        return RecordReader(data_ + offset, length);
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

  private:
    const uchar* data_ = nullptr;
    std::uint64_t size_ = 0;
};

} // namespace duovak::metafile
