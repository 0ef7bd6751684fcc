#pragma once

#include "pictures/picture.h"
#include "pictures/picture_formats.h"

#include <QByteArray>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace duovak {

class DecodeJob;

// The picture in the named file (bytes as the file system takes them), with
// the decoder chosen by the name's extension; raises an Error on failure.
// A JPEG photo reads only its header here; its picture keeps the open file
// and decodes on the workers. `target` is the size, in pixels, of the
// control that shows it, by which an icon chooses its image.
std::shared_ptr<Picture> loadPicture(const QByteArray& name, PictureWorkers workers = {},
                                     QSize target = {});

// The loads of one game start. Cells that name the same file share one
// picture: the file is read and decoded once, whether the name stands on
// one line or several, or the file is reached by two names. A load that
// fails raises its error at every cell that asks for it, as a fresh load
// would.
class StartLoads {
  public:
    // The decoders of a format, by which two names of one file share a load.
    using Decoders = std::pair<Decoder, SizedDecoder>;
    // Hands the jobs that read and check the expected files to threads; by
    // default they go to the look-ahead queue. Tests hand them on in an
    // order of their own.
    using Launch = std::function<void(const std::vector<std::shared_ptr<DecodeJob>>& jobs)>;

    // `target`: the size of the controls the pictures are shown in.
    // `lookAhead`: the threads that read and check expected files, never
    // those that draw; without it, each file is read when its load comes.
    explicit StartLoads(PictureWorkers workers = {}, QSize target = {},
                        DecodeQueue* lookAhead = nullptr);
    StartLoads(PictureWorkers workers, QSize target, Launch launch);
    ~StartLoads();
    StartLoads(const StartLoads&) = delete;
    StartLoads& operator=(const StartLoads&) = delete;

    // The names about to be loaded, in the order of their loads. Each file
    // that a name reaches is opened, read and checked at once, all side by
    // side, so that each load then only takes its answer. What a load
    // gives, or the error it raises, is what it would be without this. The
    // look-ahead stops at the first name that is refused for its extension
    // or is not a regular file: a pipe or a device is read only when its
    // load comes, as the loads before it may fail first.
    void expect(const std::vector<QByteArray>& names);

    std::shared_ptr<Picture> load(const QByteArray& name);
    // How many files were read and decoded.
    int fileCount() const { return fileCount_; }

  private:
    // What the look-ahead of one file gave.
    struct Answer {
        std::shared_ptr<Picture> picture;
        std::exception_ptr error;
        std::pair<quint64, quint64> identity;
        bool regular = false;
    };
    struct Expected {
        std::shared_ptr<DecodeJob> job;
        std::shared_ptr<Answer> answer;
    };
    // Waits for the expected files in the order of their loads, up to the
    // first that fails: the loads after it do not come.
    void settle();
    // The picture of a regular file loaded already by the same decoder under
    // another name, or null.
    std::shared_ptr<Picture> loadedFile(const PictureFormat& format,
                                        std::pair<quint64, quint64> identity, bool regular) const;
    std::shared_ptr<Picture> adopt(const QByteArray& name, const PictureFormat& format,
                                   std::shared_ptr<Picture> picture,
                                   std::pair<quint64, quint64> identity, bool regular);

    PictureWorkers workers_;
    QSize target_;
    Launch launch_;
    std::map<QByteArray, Expected> expected_;
    std::vector<Expected> order_; // the files expected, in the order of their loads
    std::map<QByteArray, std::shared_ptr<Picture>> byName_;
    // By device and inode, with the decoder that read it.
    std::map<std::pair<quint64, quint64>, std::pair<Decoders, std::shared_ptr<Picture>>> byFile_;
    int fileCount_ = 0;
};

} // namespace duovak
