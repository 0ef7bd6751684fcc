/*
 * Turns a file name into a decoded picture: the extension picks the format, whose byte limit is
 * passed to the open, and one of its decoders runs. StartLoads::load first looks the name up, then
 * the opened file's device and inode, and records a picture only after decoding succeeds, so a
 * failed load leaves no entry and the next one tries again.
 */
#include "pictures/load_picture_file.h"

#include "core/error.h"
#include "pictures/loading/picture_file.h"
#include "pictures/picture_formats.h"

#include <future>

namespace duovak {

namespace {

const PictureFormat& formatOf(const QByteArray& name) {
    const QByteArray extension = extensionOf(name);
    const PictureFormat* format = findPictureFormat(extension);
    if (!format)
        throw Error(QStringLiteral("Unknown picture file extension (.%1)")
                        .arg(displayName(extension))
                        .toStdString());
    return *format;
}

std::shared_ptr<Picture> decodeOpened(const PictureFormat& format,
                                      std::shared_ptr<PictureFile> file, PictureWorkers workers,
                                      QSize target) {
    std::shared_ptr<Picture> picture;
    // decodeFile goes first because it takes over the open file, while the others get its bytes.
    // On the async path, get() blocks until the lambda ends, so its captured references stay
    // valid, and rethrows a decoder's exception here.
    if (format.decodeFile)
        picture = format.decodeFile(std::move(file));
    else if (format.decodeSized)
        picture = format.decodeSized(file->readAll(), target);
    else if (workers.queue && format.walksFile)
        // The load must answer before the next one starts, so that errors
        // come in cell order; the thread that asked only waits meanwhile.
        picture =
            std::async(std::launch::async, [&] { return format.decode(file->readAll()); }).get();
    else
        picture = format.decode(file->readAll());
    picture->setWorkers(workers);
    return picture;
}

StartLoads::Decoders decodersOf(const PictureFormat& format) {
    return {format.decode, format.decodeSized};
}

} // namespace

QByteArray readPictureFile(const QByteArray& name) {
    return PictureFile::open(name, PictureFile::MaxFileBytes)->readAll();
}

std::shared_ptr<Picture> loadPicture(const QByteArray& name, PictureWorkers workers, QSize target) {
    const PictureFormat& format = formatOf(name);
    return decodeOpened(format, PictureFile::open(name, format.maxStreamBytes), workers, target);
}

std::shared_ptr<Picture> StartLoads::load(const QByteArray& name) {
    if (const auto it = byName_.find(name); it != byName_.end())
        return it->second;
    const PictureFormat& format = formatOf(name);
    std::shared_ptr<PictureFile> file = PictureFile::open(name, format.maxStreamBytes);
    // Taken before the file is moved into decodeOpened, which leaves this pointer null.
    const std::pair<quint64, quint64> identity{file->device(), file->inode()};
    const bool regular = file->regular();
    // The decoders must match too, since another extension may decode the same bytes differently.
    if (regular)
        if (const auto it = byFile_.find(identity);
            it != byFile_.end() && it->second.first == decodersOf(format))
            return byName_[name] = it->second.second; // another name of a file loaded
    std::shared_ptr<Picture> picture = decodeOpened(format, std::move(file), workers_, target_);
    // Counts decodes, not names: three names of one regular file with the same decoders add 1.
    ++fileCount_;
    byName_[name] = picture;
    // An entry already there for this file stays, as emplace does not overwrite.
    if (regular)
        byFile_.emplace(identity, std::make_pair(decodersOf(format), picture));
    return picture;
}

} // namespace duovak
