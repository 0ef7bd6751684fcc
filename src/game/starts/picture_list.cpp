#include "game/starts/picture_list.h"

#include "core/error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace duovak {

namespace {

constexpr int LF = 10;
constexpr int CR = 13;
constexpr int CtrlZ = 26;

} // namespace

PictureListReader::PictureListReader(Source source, qint64 maxBytes)
    : source_(std::move(source)), maxBytes_(maxBytes) {}

int PictureListReader::peek() {
    if (position_ < filled_) {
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

PictureListFile::PictureListFile(const QByteArray& path)
    : reader_([this](char* buffer, qsizetype capacity, int& error) -> qsizetype {
          for (;;) {
              const ssize_t got = ::read(fd_, buffer, size_t(capacity));
              if (got >= 0)
                  return qsizetype(got);
              if (errno != EINTR) {
                  error = errno;
                  return -1;
              }
          }
      }) {
    // Non-blocking open, so a named pipe without a writer cannot hang us.
    fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        throw Error(pictureListErrorMessage(errno));
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

PictureListFile::~PictureListFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void PictureListFile::checkRead() const {
    if (reader_.error() != 0)
        throw Error(pictureListErrorMessage(reader_.error()));
}

std::string pictureListErrorMessage(int error) {
    switch (error) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(error);
    }
}

} // namespace duovak
