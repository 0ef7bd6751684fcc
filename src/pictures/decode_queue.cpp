/*
 * Runs decode jobs on worker threads or in the thread that first asks for the result, whichever
 * gets there sooner. A job goes from Waiting through Running to Done under its own mutex, so its
 * work starts at most once. The queue adds a thread per post up to its limit, but starts none
 * while it is held.
 */
#include "pictures/decode_queue.h"

#include <algorithm>

namespace duovak {

void DecodeJob::run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting)
            return;
        state_ = State::Running;
    }
    // The work runs outside the lock, so done() can answer meanwhile. A job cancelled before this
    // point still becomes Done, with an empty result, so result() does not wait forever.
    DecodedImage result;
    if (!cancelled_)
        result = work_(cancelled_);
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        state_ = State::Done;
        work_ = nullptr; // lets go of the bytes
    }
    finished_.notify_all();
}

const DecodedImage& DecodeJob::result() {
    run();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Done; });
    return result_;
}

bool DecodeJob::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

DecodeQueue& DecodeQueue::instance() {
    static DecodeQueue queue;
    return queue;
}

// An unknown core count is reported as 0 and gives -1, which is raised to 1; 8 cores give 7
// threads.
DecodeQueue::DecodeQueue()
    : threadCount_(std::max(1, int(std::thread::hardware_concurrency()) - 1)) {}

DecodeQueue::~DecodeQueue() {
    stop();
}

void DecodeQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    // Lets posts after setThreadCount() start workers that stay.
    stopping_ = false;
}

void DecodeQueue::setThreadCount(int count) {
    stop();
    std::lock_guard lock(mutex_);
    threadCount_ = std::max(1, count);
}

int DecodeQueue::threadCount() const {
    std::lock_guard lock(mutex_);
    return threadCount_;
}

void DecodeQueue::post(std::shared_ptr<DecodeJob> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (holds_ > 0)
            return;
        if (int(threads_.size()) < threadCount_)
            threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void DecodeQueue::hold() {
    std::lock_guard lock(mutex_);
    ++holds_;
}

void DecodeQueue::release() {
    {
        std::lock_guard lock(mutex_);
        // Holds nest, so only the last release starts and wakes workers.
        if (--holds_ > 0)
            return;
        const int wanted = std::min(threadCount_, int(jobs_.size()));
        while (int(threads_.size()) < wanted)
            threads_.emplace_back([this] { work(); });
    }
    wake_.notify_all();
}

void DecodeQueue::work() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (!jobs_.empty() && holds_ == 0); });
            // A stopping worker still empties the queue first, even under a hold.
            if (jobs_.empty())
                return; // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job->run();
    }
}

} // namespace duovak
