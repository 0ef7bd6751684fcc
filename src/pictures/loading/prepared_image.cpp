/*
 * Keeps up to KeptSizes renders of one picture, each a job paired with the result it fills in.
 * prepare() and get() look a size up first and start a job only where none is kept; with a queue
 * the job is posted there, and without one get() runs it itself. A result is handed out only after
 * its job reports done, since until then a worker may be writing it.
 */
#include "pictures/loading/prepared_image.h"

#include "pictures/loading/decode_queue.h"

#include <algorithm>

namespace duovak {

PreparedImage::PreparedImage(Render render, std::size_t memory)
    : PreparedImage(std::move(render), [memory](QSize) { return memory; }) {}

PreparedImage::PreparedImage(Render render, Memory memory)
    : render_(std::move(render)), memory_(std::move(memory)) {}

PreparedImage::~PreparedImage() {
    for (auto& entry : entries_)
        entry.job->cancel();
}

// Reaches only jobs started afterwards: each captures the watchers when it is made.
void PreparedImage::setQueue(DecodeQueue* queue, std::weak_ptr<PictureWatchers> watchers) {
    queue_ = queue;
    watchers_ = std::move(watchers);
}

PreparedImage::Entry* PreparedImage::find(QSize size) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [size](const Entry& e) { return e.size == size; });
    return it == entries_.end() ? nullptr : &*it;
}

const PreparedImage::Entry* PreparedImage::find(QSize size) const {
    return const_cast<PreparedImage*>(this)->find(size);
}

// The reference returned points into entries_, so it holds only until entries are next added or
// erased.
PreparedImage::Entry& PreparedImage::start(QSize size) {
    // The front entry was started longest ago: with A and B kept, starting C cancels A and leaves
    // B, C.
    if (entries_.size() >= KeptSizes) {
        entries_.front().job->cancel();
        entries_.erase(entries_.begin());
    }
    auto result = std::make_shared<RenderedImage>();
    // The job holds what it writes and the render (with its bytes), never
    // the picture, which may be gone before the job ends.
    auto job = std::make_shared<DecodeJob>(
        [render = render_, result, size](const std::atomic<bool>& cancelled) {
            *result = render(size, cancelled);
        },
        memory_(size),
        [watchers = watchers_] {
            if (const auto w = watchers.lock())
                w->notify();
        });
    entries_.push_back(Entry{size, std::move(result), std::move(job)});
    if (queue_)
        queue_->post(entries_.back().job);
    return entries_.back();
}

void PreparedImage::prepare(QSize size) {
    if (!queue_ || size.isEmpty() || find(size))
        return;
    start(size);
}

bool PreparedImage::ready(QSize size) const {
    const Entry* entry = find(size);
    return entry && entry->job->done();
}

// Looks at the newest entry alone: while its job runs this is null, even if the other size is
// done.
const RenderedImage* PreparedImage::finished() const {
    return !entries_.empty() && entries_.back().job->done() ? entries_.back().result.get()
                                                            : nullptr;
}

const RenderedImage* PreparedImage::get(QSize size) {
    if (size.isEmpty())
        return nullptr;
    Entry* entry = find(size);
    if (entry && entry->job->cancelled()) {
        // Cancelled from outside (the queue emptied): asked for again.
        entries_.erase(entries_.begin() + (entry - entries_.data()));
        // After the erase the pointer would name a shifted entry or the end; null makes the step
        // below start afresh.
        entry = nullptr;
    }
    if (!entry)
        entry = &start(size);
    if (!queue_) {
        entry->job->runHere();
        return entry->job->done() ? entry->result.get() : nullptr;
    }
    if (entry->job->done())
        return entry->result.get();
    queue_->prioritise(entry->job);
    return nullptr;
}

} // namespace duovak
