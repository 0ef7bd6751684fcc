#pragma once

#include <QByteArray>
#include <array>
#include <chrono>
#include <functional>
#include <string>

namespace duovak {

inline constexpr int PictureListLines = 17;

// No list of 17 file names comes near this; the bound keeps a device such as
// /dev/zero standing in for the list from being read for ever.
inline constexpr qint64 MaxPictureListBytes = qint64(1) << 20;
// A list that is a pipe or a terminal must give its bytes within this time
// of the open; after it a read fails with ETIMEDOUT.
inline constexpr int PictureListStreamMilliseconds = 1500;

// Reads names from a list of picture file names, one a line, by the rules
// of a text file: a line ends at LF or CR LF; a CR that no LF follows is
// dropped; Ctrl-Z ends a name; nothing is trimmed and the bytes are kept as
// they are.
class PictureListReader {
  public:
    // Fills `buffer` with up to `capacity` bytes and returns how many; 0 at
    // the end; -1 on failure, with the error number in `error`.
    using Source = std::function<qsizetype(char* buffer, qsizetype capacity, int& error)>;

    explicit PictureListReader(Source source, qint64 maxBytes = MaxPictureListBytes);

    // The name up to the line end, which stays for nextLine(); a Ctrl-Z ends
    // the name and is used up.
    QByteArray readName();
    // Drops the bytes up to and including the next LF; stops before a
    // Ctrl-Z, which stays.
    void nextLine();

    // The error number of the first failed read, or 0. A failed read, and
    // more than maxBytes taken, read as the end of the bytes.
    int error() const { return error_; }

  private:
    // The next byte, or -1 at the end.
    int peek();
    void take() { ++position_; }

    Source source_;
    qint64 maxBytes_;
    qint64 taken_ = 0; // bytes before the buffer
    std::array<char, 4096> buffer_{};
    qsizetype position_ = 0;
    qsizetype filled_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// The 17 names that a list with these bytes gives (names for missing lines
// are empty). `chunk` is how many bytes each read hands out, for trying
// reads that split the bytes anywhere.
std::array<QByteArray, PictureListLines> readPictureNames(const QByteArray& bytes,
                                                          qsizetype chunk = 4096);

// The list file opened for reading, read through a PictureListReader.
class PictureListFile {
  public:
    // Raises the message for the system's error when the file cannot be
    // opened.
    explicit PictureListFile(const QByteArray& path);
    ~PictureListFile();
    PictureListFile(const PictureListFile&) = delete;
    PictureListFile& operator=(const PictureListFile&) = delete;

    PictureListReader& reader() { return reader_; }
    // Raises the message for the system's error if a read has failed.
    void checkRead() const;

  private:
    int fd_ = -1;
    PictureListReader reader_;
    std::chrono::steady_clock::time_point deadline_;
};

// The message for a list file that cannot be opened or read, by the
// system's error number.
std::string pictureListErrorMessage(int error);

} // namespace duovak
