#pragma once

#include "pictures/picture.h"
#include "pictures/picture_formats.h"

#include <QByteArray>
#include <map>
#include <memory>
#include <utility>

namespace duovak {

// The picture in the named file (bytes as the file system takes them), with
// the decoder chosen by the name's extension; raises an Error on failure.
// A JPEG photo reads only its header here; its picture keeps the open file
// and decodes on the workers. `target` is the size, in pixels, of the
// control that shows it, by which an icon chooses its image.
std::shared_ptr<Picture> loadPicture(const QByteArray& name, PictureWorkers workers = {},
                                     QSize target = {});

// All bytes of a file, or an Error "Cannot open file "%s". %s" with the
// name made absolute and the system's text for the error; "Stream read
// error" when the file opens but cannot be read to its end.
QByteArray readPictureFile(const QByteArray& name);

// The loads of one game start. Cells that name the same file share one
// picture: the file is read and decoded once, whether the name stands on
// one line or several, or the file is reached by two names. A load that
// fails raises its error at every cell that asks for it, as a fresh load
// would.
class StartLoads {
  public:
    // The decoders of a format, by which two names of one file share a load.
    using Decoders = std::pair<Decoder, SizedDecoder>;

    // `target`: the size of the controls the pictures are shown in.
    explicit StartLoads(PictureWorkers workers = {}, QSize target = {})
        : workers_(workers), target_(target) {}
    StartLoads(const StartLoads&) = delete;
    StartLoads& operator=(const StartLoads&) = delete;

    std::shared_ptr<Picture> load(const QByteArray& name);
    // How many files were read and decoded.
    int fileCount() const { return fileCount_; }

  private:
    PictureWorkers workers_;
    QSize target_;
    std::map<QByteArray, std::shared_ptr<Picture>> byName_;
    // By device and inode, with the decoder that read it.
    std::map<std::pair<quint64, quint64>, std::pair<Decoders, std::shared_ptr<Picture>>> byFile_;
    int fileCount_ = 0;
};

} // namespace duovak
