#include "pictures/load_picture_file.h"

#include "core/error.h"
#include "pictures/picture_formats.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duovak {

namespace {

// No picture is this large; the limit keeps a device file such as
// /dev/zero from being read for ever.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// A name as the player reads it. A byte-order mark at its start is kept: it
// is part of the name, and often the very reason it cannot be opened.
QString display(const QByteArray& bytes) {
    // A NUL would end the message early; it shows as the replacement mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    text.replace(QChar(0), QChar::ReplacementCharacter);
    return text;
}

// The system's text for an error, without trailing blanks, control
// characters and full stops.
QString systemText(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() &&
           (text.back() <= u' ' || text.back() == u'\x7f' || text.back() == u'.'))
        text.chop(1);
    return text;
}

[[noreturn]] void cannotOpen(const QByteArray& name, int error) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(display(name)));
    throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                    .arg(absolute, systemText(error))
                    .toStdString());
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

  private:
    int fd_;
};

} // namespace

QByteArray readPictureFile(const QByteArray& name) {
    // The system would take the name only up to a NUL byte, which is not
    // the file the name and its extension stand for.
    if (name.contains('\0'))
        cannotOpen(name, EINVAL);
    // Non-blocking open, so a named pipe without a writer cannot hang us.
    Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        cannotOpen(name, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        cannotOpen(name, errno);
    if (S_ISDIR(info.st_mode))
        cannotOpen(name, EISDIR);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // Read straight into the array: photos are large, and a second copy
    // would be most of a load's time.
    const qint64 expected = S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
    QByteArray bytes(qsizetype(std::clamp<qint64>(expected + 1, 1 << 16, MaxFileBytes + 1)),
                     Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > MaxFileBytes)
                throw Error("Stream read error");
            bytes.resize(qsizetype(std::min<qint64>(used * 2, MaxFileBytes + 1)));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN)
                break; // an empty pipe: what was there is all there is
            // The file opened: a failing read is the stream's, not the open's.
            throw Error("Stream read error");
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > MaxFileBytes)
        throw Error("Stream read error");
    bytes.truncate(qsizetype(used));
    return bytes;
}

std::shared_ptr<Picture> loadPicture(const QByteArray& name) {
    const QByteArray extension = extensionOf(name);
    const PictureFormat* format = findPictureFormat(extension);
    if (!format)
        throw Error(QStringLiteral("Unknown picture file extension (.%1)")
                        .arg(display(extension))
                        .toStdString());
    return format->decode(readPictureFile(name));
}

} // namespace duovak
