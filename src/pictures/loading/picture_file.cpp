#include "pictures/loading/picture_file.h"

#include "core/error.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duovak {

namespace {

// The system's text for an error, without trailing blanks, control
// characters and full stops.
QString systemText(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() &&
           (text.back() <= u' ' || text.back() == u'\x7f' || text.back() == u'.'))
        text.chop(1);
    return text;
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// What a pipe, terminal or device gives within the time allowed. The file
// stays non-blocking: a writer that keeps the pipe open and writes nothing
// makes this wait at most StreamMilliseconds.
QByteArray readStream(int fd, qint64 maxBytes) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(PictureFile::StreamMilliseconds);
    // Room for the most the format may need, taken once: untouched pages
    // cost nothing, and no growth doubles what was read.
    QByteArray bytes;
    bytes.reserve(qsizetype(maxBytes));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            if (bytes.size() + got > maxBytes)
                throw Error("Stream read error");
            bytes.append(buffer, qsizetype(got));
            continue;
        }
        if (got == 0) {
            bytes.squeeze();
            return bytes; // the writer is gone (or there never was one)
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw Error("Stream read error");
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw Error("Stream read error");
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, int(left)) < 0 && errno != EINTR)
            throw Error("Stream read error");
    }
}

} // namespace

qint64 MemoryBytes::readAt(qint64 offset, char* buffer, qint64 count) const {
    if (offset < 0 || count < 0)
        return -1;
    const qint64 n = std::clamp<qint64>(bytes_.size() - offset, 0, count);
    std::memcpy(buffer, bytes_.constData() + offset, size_t(n));
    return n;
}

QByteArray readBytes(const ByteSource& source, qint64 offset, qint64 count) {
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    qint64 used = 0;
    while (used < count) {
        const qint64 got = source.readAt(offset + used, bytes.data() + used, count - used);
        if (got < 0)
            throw Error("Stream read error");
        if (got == 0)
            break;
        used += got;
    }
    bytes.truncate(qsizetype(used));
    return bytes;
}

QByteArray readToEnd(const ByteSource& source) {
    // What the source says it holds, at once; then whatever more it gives.
    constexpr qint64 Block = qint64(1) << 16;
    QByteArray bytes =
        readBytes(source, 0, std::clamp<qint64>(source.size(), 0, PictureFile::MaxFileBytes));
    if (bytes.size() < source.size())
        return bytes;
    for (;;) {
        const QByteArray more = readBytes(source, bytes.size(), Block);
        bytes += more;
        if (bytes.size() > PictureFile::MaxFileBytes)
            throw Error("Stream read error");
        if (more.size() < Block)
            break;
    }
    if (bytes.capacity() > 2 * bytes.size())
        bytes.squeeze();
    return bytes;
}

QString displayName(const QByteArray& bytes) {
    // A byte-order mark at the start is kept: it is part of the name, and
    // often the very reason it cannot be opened. A NUL would end the message
    // early; it shows as the replacement mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    text.replace(QChar(0), QChar::ReplacementCharacter);
    return text;
}

void throwCannotOpen(const QByteArray& name, int error) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(displayName(name)));
    throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(absolute, systemText(error))
                    .toStdString());
}

std::shared_ptr<PictureFile> PictureFile::open(const QByteArray& name, qint64 maxStreamBytes) {
    // The system would take the name only up to a NUL byte, which is not
    // the file the name and its extension stand for.
    if (name.contains('\0'))
        throwCannotOpen(name, EINVAL);
    // No file has a name that long: the system would refuse it all the same.
    if (name.size() >= PATH_MAX)
        throwCannotOpen(name, ENAMETOOLONG);
    // Non-blocking, so neither a named pipe without a writer nor one whose
    // writer is silent can hang us.
    Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        throwCannotOpen(name, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throwCannotOpen(name, errno);
    if (S_ISDIR(info.st_mode))
        throwCannotOpen(name, EISDIR);
    std::shared_ptr<PictureFile> file(new PictureFile);
    if (S_ISREG(info.st_mode)) {
        file->size_ = qint64(info.st_size);
        file->device_ = quint64(info.st_dev);
        file->inode_ = quint64(info.st_ino);
        file->fd_ = fd.release();
    } else {
        file->stream_ = readStream(fd.get(), maxStreamBytes);
        file->size_ = file->stream_.size();
    }
    return file;
}

PictureFile::~PictureFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 PictureFile::size() const {
    return size_;
}

const char* PictureFile::data() const {
    return regular() ? nullptr : stream_.constData();
}

qint64 PictureFile::readAt(qint64 offset, char* buffer, qint64 count) const {
    if (!regular()) {
        if (offset < 0 || count < 0)
            return -1;
        const qint64 n = std::clamp<qint64>(stream_.size() - offset, 0, count);
        std::memcpy(buffer, stream_.constData() + offset, size_t(n));
        return n;
    }
    for (;;) {
        const ssize_t got = ::pread(fd_, buffer, size_t(count), off_t(offset));
        if (got >= 0)
            return qint64(got);
        if (errno != EINTR)
            return -1;
    }
}

QByteArray PictureFile::readAll() const {
    if (!regular())
        return stream_;
    // Read straight into the array: a second copy would be most of the
    // load's time. The file may have changed size since it opened.
    QByteArray bytes(qsizetype(std::clamp<qint64>(size_ + 1, 1 << 16, MaxFileBytes + 1)),
                     Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > MaxFileBytes)
                throw Error("Stream read error");
            bytes.resize(qsizetype(std::min<qint64>(used * 2, MaxFileBytes + 1)));
        }
        const qint64 got = readAt(used, bytes.data() + used, bytes.size() - used);
        if (got < 0)
            // The file opened: a failing read is the stream's, not the open's.
            throw Error("Stream read error");
        if (got == 0)
            break;
        used += got;
    }
    if (used > MaxFileBytes)
        throw Error("Stream read error");
    bytes.truncate(qsizetype(used));
    // A small file read into the first block would hold all of it.
    if (bytes.capacity() > 2 * bytes.size())
        bytes.squeeze();
    return bytes;
}

} // namespace duovak
