#include "pictures/load_picture.h"

#include "core/error.h"
#include "pictures/loading/decode_queue.h"
#include "pictures/loading/picture_file.h"
#include "pictures/picture_formats.h"

#include <future>
#include <set>
#include <sys/stat.h>
#include <tuple>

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

// The format's decoder over the open file, on this thread.
std::shared_ptr<Picture> decodeHere(const PictureFormat& format, std::shared_ptr<PictureFile> file,
                                    QSize target) {
    if (format.decodeFile)
        return format.decodeFile(std::move(file));
    if (format.decodeSized)
        return format.decodeSized(file->readAll(), target);
    return format.decode(file->readAll());
}

// With `beside`, on a thread of its own for a format that walks the whole
// file, so that the thread that asked only waits.
std::shared_ptr<Picture> decodeOpened(const PictureFormat& format,
                                      std::shared_ptr<PictureFile> file, bool beside,
                                      QSize target) {
    if (beside && format.walksFile)
        return std::async(std::launch::async,
                          [&] { return decodeHere(format, std::move(file), target); })
            .get();
    return decodeHere(format, std::move(file), target);
}

StartLoads::Decoders decodersOf(const PictureFormat& format) {
    return {format.decode, format.decodeSized};
}

} // namespace

std::shared_ptr<Picture> loadPicture(const QByteArray& name, PictureWorkers workers, QSize target) {
    const PictureFormat& format = formatOf(name);
    std::shared_ptr<Picture> picture = decodeOpened(
        format, PictureFile::open(name, format.maxStreamBytes), workers.queue != nullptr, target);
    picture->setWorkers(workers);
    return picture;
}

StartLoads::StartLoads(PictureWorkers workers, QSize target, DecodeQueue* lookAhead)
    : StartLoads(workers, target, Launch()) {
    if (lookAhead)
        launch_ = [lookAhead](const std::vector<std::shared_ptr<DecodeJob>>& jobs) {
            for (const auto& job : jobs)
                lookAhead->post(job);
        };
}

StartLoads::StartLoads(PictureWorkers workers, QSize target, Launch launch)
    : workers_(workers), target_(target), launch_(std::move(launch)) {}

StartLoads::~StartLoads() {
    // The files past a failure are not needed any more.
    for (const Expected& expected : order_)
        expected.job->cancel();
}

void StartLoads::expect(const std::vector<QByteArray>& names) {
    if (!launch_)
        return;
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    // A file reached by two names is read once, for the first: the load of
    // the second finds its picture by the file.
    std::set<std::tuple<quint64, quint64, Decoders>> files;
    for (const QByteArray& name : names) {
        if (byName_.count(name) || expected_.count(name))
            continue;
        const PictureFormat* format = findPictureFormat(extensionOf(name));
        struct stat info {};
        if (!format || name.contains('\0') || ::stat(name.constData(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            break;
        if (!files.emplace(quint64(info.st_dev), quint64(info.st_ino), decodersOf(*format)).second)
            continue;
        auto answer = std::make_shared<Answer>();
        // The job holds the answer it writes, never the loads, which may be
        // gone before it ends.
        auto job = std::make_shared<DecodeJob>([answer, name, format,
                                                target = target_](const std::atomic<bool>&) {
            try {
                std::shared_ptr<PictureFile> file = PictureFile::open(name, format->maxStreamBytes);
                answer->identity = {file->device(), file->inode()};
                answer->regular = file->regular();
                answer->picture = decodeHere(*format, std::move(file), target);
            } catch (...) {
                answer->error = std::current_exception();
            }
        });
        const Expected expected{job, answer};
        expected_.emplace(name, expected);
        order_.push_back(expected);
        jobs.push_back(std::move(job));
    }
    if (!jobs.empty())
        launch_(jobs);
}

void StartLoads::settle() {
    // Each answer is taken here if no thread has begun it yet. No picture
    // goes into a cell (and so none starts drawing) before the answers
    // that the start's loads need are in.
    for (const Expected& expected : order_) {
        expected.job->runHere();
        if (expected.answer->error)
            break;
    }
}

std::shared_ptr<Picture> StartLoads::loadedFile(const PictureFormat& format,
                                                std::pair<quint64, quint64> identity,
                                                bool regular) const {
    if (!regular)
        return nullptr;
    const auto it = byFile_.find(identity);
    return it != byFile_.end() && it->second.first == decodersOf(format) ? it->second.second
                                                                         : nullptr;
}

std::shared_ptr<Picture> StartLoads::adopt(const QByteArray& name, const PictureFormat& format,
                                           std::shared_ptr<Picture> picture,
                                           std::pair<quint64, quint64> identity, bool regular) {
    if (auto loaded = loadedFile(format, identity, regular))
        return byName_[name] = std::move(loaded); // another name of a file loaded
    picture->setWorkers(workers_);
    ++fileCount_;
    byName_[name] = picture;
    if (regular)
        byFile_.emplace(identity, std::make_pair(decodersOf(format), picture));
    return picture;
}

std::shared_ptr<Picture> StartLoads::load(const QByteArray& name) {
    if (const auto it = byName_.find(name); it != byName_.end())
        return it->second;
    if (const auto it = expected_.find(name); it != expected_.end()) {
        const Expected expected = it->second;
        settle();
        expected.job->runHere();
        // A failure is raised afresh by every load that asks for it.
        if (expected.answer->error)
            std::rethrow_exception(expected.answer->error);
        if (expected.answer->picture) {
            expected_.erase(it);
            const Answer& answer = *expected.answer;
            return adopt(name, formatOf(name), answer.picture, answer.identity, answer.regular);
        }
        // Cancelled before it ran (the queue was emptied): read it here.
        expected_.erase(it);
    }
    const PictureFormat& format = formatOf(name);
    std::shared_ptr<PictureFile> file = PictureFile::open(name, format.maxStreamBytes);
    const std::pair<quint64, quint64> identity{file->device(), file->inode()};
    const bool regular = file->regular();
    if (auto loaded = loadedFile(format, identity, regular))
        return byName_[name] = std::move(loaded);
    return adopt(name, format,
                 decodeOpened(format, std::move(file), workers_.queue != nullptr, target_),
                 identity, regular);
}

} // namespace duovak
