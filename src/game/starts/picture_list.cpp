/*
 * Opens the list of picture names and reads it line by line. Bytes go from the descriptor through
 * the source function into the reader's buffer, where peek() hands them to readName() and
 * nextLine(), called in turn for each line. A failed read does not interrupt this: the reader
 * keeps the error number and acts as at the end, and checkRead() raises it.
 */
#include "game/starts/picture_list.h"

#include "core/error.h"
#include "core/texts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace duovak {

namespace {

constexpr int LF = 10;
constexpr int CR = 13;
constexpr int CtrlZ = 26;

} // namespace

PictureListReader::PictureListReader(Source source, qint64 maxBytes)
    : source_(std::move(source)), maxBytes_(maxBytes) {}

// Leaves the byte in place until take(). Refills only once the buffer is used up, then calls
// itself so that the byte limit covers the new bytes too.
int PictureListReader::peek() {
    if (position_ < filled_) {
        // Reached only when a further byte exists, so a list of exactly maxBytes_ bytes ends
        // without an error and one byte more gives EFBIG.
        if (taken_ + position_ >= maxBytes_) {
            if (error_ == 0)
                error_ = EFBIG;
            ended_ = true;
            return -1;
        }
        return static_cast<unsigned char>(buffer_[size_t(position_)]);
    }
    if (ended_)
        return -1;
    taken_ += filled_;
    position_ = 0;
    filled_ = 0;
    int error = 0;
    const qsizetype got = source_ ? source_(buffer_.data(), qsizetype(buffer_.size()), error) : 0;
    if (got < 0) {
        error_ = error != 0 ? error : EIO;
        ended_ = true;
        return -1;
    }
    if (got == 0) {
        ended_ = true;
        return -1;
    }
    filled_ = std::min(got, qsizetype(buffer_.size()));
    return peek();
}

QByteArray PictureListReader::readName() {
    QByteArray name;
    for (;;) {
        const int c = peek();
        if (c < 0 || c == LF)
            return name;
        // The rest of the line is left to nextLine(): from "a", Ctrl-Z, "b", LF, "c" the names are
        // "a" and "c".
        if (c == CtrlZ) {
            take();
            return name;
        }
        if (c == CR) {
            take();
            // Before an LF the CR belongs to the line end; nextLine() then
            // drops the LF alone, which leaves the same place.
            if (peek() == LF)
                return name;
            continue;
        }
        name.append(char(c));
        take();
    }
}

void PictureListReader::nextLine() {
    for (;;) {
        const int c = peek();
        if (c < 0 || c == CtrlZ)
            return;
        take();
        if (c == LF)
            return;
    }
}

std::array<QByteArray, PictureListLines> readPictureNames(const QByteArray& bytes,
                                                          qsizetype chunk) {
    qsizetype at = 0;
    // A chunk of 0 would make the source return 0, which the reader takes for the end.
    chunk = std::max<qsizetype>(chunk, 1);
    PictureListReader reader([&](char* buffer, qsizetype capacity, int&) {
        const qsizetype n = std::min({capacity, chunk, bytes.size() - at});
        std::memcpy(buffer, bytes.constData() + at, size_t(n));
        at += n;
        return n;
    });
    std::array<QByteArray, PictureListLines> names;
    for (auto& name : names) {
        name = reader.readName();
        reader.nextLine();
    }
    return names;
}

// The lambda uses fd_ and deadline_, which are set after reader_ is built; this holds because the
// reader first calls its source when a byte is asked for.
PictureListFile::PictureListFile(const QByteArray& path)
    : reader_([this](char* buffer, qsizetype capacity, int& error) -> qsizetype {
          for (;;) {
              const ssize_t got = ::read(fd_, buffer, size_t(capacity));
              if (got >= 0)
                  return qsizetype(got);
              if (errno == EINTR)
                  continue;
              if (errno != EAGAIN && errno != EWOULDBLOCK) {
                  error = errno;
                  return -1;
              }
              // A pipe or terminal with nothing to read: wait, but only so
              // long from the open on.
              const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline_ - std::chrono::steady_clock::now())
                                    .count();
              pollfd wait{fd_, POLLIN, 0};
              // A poll that fails, as on a signal, leads back to the read; the time left is worked
              // out anew each round, so retries do not extend the wait.
              if (left <= 0 || (::poll(&wait, 1, int(left)) == 0)) {
                  error = ETIMEDOUT;
                  return -1;
              }
          }
      }),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::milliseconds(PictureListStreamMilliseconds)) {
    // Non-blocking, so neither a named pipe without a writer nor one whose
    // writer keeps it open and writes nothing can hang us.
    fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        throw Error(pictureListErrorMessage(errno));
}

PictureListFile::~PictureListFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Call it before using a name: a read that fails midway leaves readName() returning the part it
// had.
void PictureListFile::checkRead() const {
    if (reader_.error() != 0)
        throw Error(pictureListErrorMessage(reader_.error()));
}

std::string pictureListErrorMessage(int error) {
    switch (error) {
    case ENOENT:
        return texts::FileNotFound;
    case ENOTDIR:
        return texts::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return texts::TooManyOpenFiles;
    case EACCES:
    case EPERM:
        return texts::FileAccessDenied;
    default:
        return texts::IoErrorPrefix + std::to_string(error);
    }
}

} // namespace duovak
