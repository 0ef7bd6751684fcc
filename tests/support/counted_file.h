#pragma once

#include "pictures/loading/picture_file.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace duovak::testing {

// A file's bytes that a decoder can only read, as it reads an open file,
// counting what it reads.
class CountedFile : public ByteSource {
  public:
    explicit CountedFile(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 size() const override { return bytes_.size(); }
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const override {
        const qint64 n = std::clamp<qint64>(bytes_.size() - offset, 0, count);
        std::memcpy(buffer, bytes_.constData() + offset, size_t(n));
        read_ += n;
        return n;
    }
    qint64 read() const { return read_; }

  private:
    QByteArray bytes_;
    mutable std::atomic<qint64> read_{0};
};

} // namespace duovak::testing
