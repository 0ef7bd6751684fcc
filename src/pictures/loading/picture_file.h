#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace duovak {

// Bytes that a decoder reads, wherever they are.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    Q_DISABLE_COPY_MOVE(ByteSource)
    virtual qint64 size() const = 0;
    // All bytes, where they are held in memory; else null.
    virtual const char* data() const { return nullptr; }
    // Up to `count` bytes from `offset`: how many, 0 at the end, -1 when the
    // read failed. Safe from any thread.
    virtual qint64 readAt(qint64 offset, char* buffer, qint64 count) const = 0;

  protected:
    ByteSource() = default;
};

class MemoryBytes : public ByteSource {
  public:
    explicit MemoryBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 size() const override { return bytes_.size(); }
    const char* data() const override { return bytes_.constData(); }
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const override;
    const QByteArray& bytes() const { return bytes_; }

  private:
    QByteArray bytes_;
};

// A picture file opened for reading. A regular file stays open and is read
// where a decoder needs it, so renaming or deleting it later changes
// nothing. Anything else (a pipe, a terminal, a device) is read whole when
// it opens, and must give its bytes, at most `maxStreamBytes`, within
// StreamSeconds.
class PictureFile : public ByteSource {
  public:
    static constexpr int StreamMilliseconds = 1500;
    // No regular picture file is this large.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    // Raises "Cannot open file "%s". %s" when the file cannot be opened, and
    // "Stream read error" when what is not a regular file fails to give its
    // bytes in time or gives more than `maxStreamBytes`.
    static std::shared_ptr<PictureFile> open(const QByteArray& name, qint64 maxStreamBytes);
    ~PictureFile() override;
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool regular() const { return fd_ >= 0; }
    // The file's identity on the system (device and inode); 0 unless regular.
    quint64 device() const { return device_; }
    quint64 inode() const { return inode_; }

    qint64 size() const override;
    const char* data() const override;
    qint64 readAt(qint64 offset, char* buffer, qint64 count) const override;

    // All bytes, or "Stream read error" when a read fails or the file holds
    // more than MaxFileBytes.
    QByteArray readAll() const;

  private:
    PictureFile() = default;

    int fd_ = -1;
    qint64 size_ = 0;
    quint64 device_ = 0;
    quint64 inode_ = 0;
    QByteArray stream_; // what a non-regular file gave
};

// Up to `count` bytes from `offset` on, fewer where the bytes end; "Stream
// read error" when they cannot be read.
QByteArray readBytes(const ByteSource& source, qint64 offset, qint64 count);
// All bytes to the end, however many the source says it has (a file of the
// system's may say 0); "Stream read error" past PictureFile::MaxFileBytes.
QByteArray readToEnd(const ByteSource& source);

// The message for a file that cannot be opened: "Cannot open file "%s". %s"
// with the name made absolute and the system's text for the error.
[[noreturn]] void throwCannotOpen(const QByteArray& name, int error);

// A name as the player reads it.
QString displayName(const QByteArray& name);

} // namespace duovak
