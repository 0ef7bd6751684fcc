#pragma once

#include "pictures/picture.h"

#include <QImage>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace duovak {

class DecodeJob;

// What a picture's work gives: the image of one size (null when nothing can
// be drawn) and the error message of a decode that failed.
struct RenderedImage {
    QImage image;
    std::string error;
};

// The image a picture draws, made at the device size its control asked for:
// on the queue's workers when the picture has a queue, else on the spot at
// the first draw. A new size cancels the work for the old one, and so does
// the end of the picture.
class PreparedImage {
  public:
    using Render = std::function<RenderedImage(QSize size, const std::atomic<bool>& cancelled)>;
    // What one render of a size holds at once beyond its rows (see
    // DecodeJob).
    using Memory = std::function<std::size_t(QSize size)>;

    PreparedImage(Render render, std::size_t memory = 0);
    PreparedImage(Render render, Memory memory);
    ~PreparedImage();
    PreparedImage(const PreparedImage&) = delete;
    PreparedImage& operator=(const PreparedImage&) = delete;

    // The watchers are told when work on the queue finishes.
    void setQueue(DecodeQueue* queue, std::weak_ptr<PictureWatchers> watchers);
    DecodeQueue* queue() const { return queue_; }

    // Starts the work for `size` on the queue (nothing without a queue).
    void prepare(QSize size);
    bool ready(QSize size) const;
    // The image of the last size asked for, once made; else null.
    const RenderedImage* finished() const;
    // The image for `size` once made. While it is being made: null, and its
    // job goes to the front of the queue (the picture is on screen). Without
    // a queue it is made here.
    const RenderedImage* get(QSize size);

  private:
    // The work for one size. Two are kept, so a picture shown at two sizes
    // at once (a dialog's pane and its preview window) does not cancel one
    // for the other on every paint.
    struct Entry {
        QSize size;
        std::shared_ptr<RenderedImage> result;
        std::shared_ptr<DecodeJob> job;
    };
    static constexpr std::size_t KeptSizes = 2;
    Entry* find(QSize size);
    const Entry* find(QSize size) const;
    Entry& start(QSize size);

    Render render_;
    Memory memory_;
    DecodeQueue* queue_ = nullptr;
    std::weak_ptr<PictureWatchers> watchers_;
    std::vector<Entry> entries_; // the last asked for at the back
};

} // namespace duovak
