#pragma once

#include "pictures/loading/picture_file.h"

#include <QByteArray>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace duovak::metafile {

// A metafile's bytes, as checking and measuring it need them: all of them,
// but for the pixels of large bitmaps in an EMF's bitmap records, which only
// drawing reads (measuring takes a bitmap's size from its header). Those
// stay unread until the first draw asks for them, so a file that is mostly
// pixels is checked for the cost of its records.
class MetafileBytes {
  public:
    // All bytes of `file`, held in memory already or read now; "Stream read
    // error" where they cannot be read.
    static std::shared_ptr<MetafileBytes> read(std::shared_ptr<const ByteSource> file);
    explicit MetafileBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    MetafileBytes(const MetafileBytes&) = delete;
    MetafileBytes& operator=(const MetafileBytes&) = delete;

    // The bytes of the file, where they have been read; the rest is left
    // for complete().
    const QByteArray& checked() const { return bytes_; }
    // All the bytes of the file, the bitmaps' pixels read now if they were
    // not yet (from any thread). A file that no longer gives them leaves
    // them as they were.
    const QByteArray& complete();

  private:
    MetafileBytes(QByteArray bytes, std::shared_ptr<const ByteSource> file,
                  std::vector<std::pair<qint64, qint64>> unread);

    QByteArray bytes_;
    std::shared_ptr<const ByteSource> file_;
    std::mutex mutex_;
    std::vector<std::pair<qint64, qint64>> unread_; // offset and length of each
};

} // namespace duovak::metafile
