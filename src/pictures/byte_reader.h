#pragma once

#include <QtGlobal>

namespace duovak {

// Raised when the bytes end before a read: the file is shorter than its
// headers say.
struct BytesEnded {};

// Bounds-checked little-endian reading from a span of bytes.
class ByteReader {
  public:
    ByteReader(const uchar* data, qint64 size) : data_(data), size_(size) {}

    qint64 position() const { return position_; }
    qint64 size() const { return size_; }
    qint64 remaining() const { return size_ - position_; }
    const uchar* data() const { return data_; }
    const uchar* here() const { return data_ + position_; }

    // Throws BytesEnded unless n more bytes are there.
    void need(qint64 n) const {
        if (n < 0 || n > remaining())
            throw BytesEnded{};
    }
    void seek(qint64 position) {
        if (position < 0 || position > size_)
            throw BytesEnded{};
        position_ = position;
    }
    void skip(qint64 n) {
        need(n);
        position_ += n;
    }
    quint8 u8() {
        need(1);
        return data_[position_++];
    }
    quint16 u16() {
        need(2);
        const quint16 value = quint16(data_[position_] | data_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    quint32 u32() {
        need(4);
        const quint32 value = quint32(data_[position_]) | quint32(data_[position_ + 1]) << 8 |
                              quint32(data_[position_ + 2]) << 16 |
                              quint32(data_[position_ + 3]) << 24;
        position_ += 4;
        return value;
    }
    qint32 i32() { return qint32(u32()); }

  private:
    const uchar* data_;
    qint64 size_;
    qint64 position_ = 0;
};

} // namespace duovak
