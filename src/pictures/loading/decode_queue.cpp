#include "pictures/loading/decode_queue.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace duovak {

DecodeJob::DecodeJob(Work work, std::size_t memory, std::function<void()> finished)
    : work_(std::move(work)), memory_(memory), finished_(std::move(finished)) {}

void DecodeJob::cancel() {
    cancelled_ = true;
    Work dropped;
    std::function<void()> droppedNotice;
    {
        std::lock_guard lock(mutex_);
        droppedNotice = std::move(finished_);
        finished_ = nullptr;
        if (state_ != State::Waiting)
            return;
        dropped = std::move(work_);
        work_ = nullptr;
        state_ = State::Done;
    }
    ended_.notify_all();
    // `dropped` lets go of the file and buffers here, outside the lock.
}

bool DecodeJob::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done && !cancelled_;
}

bool DecodeJob::waiting() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Waiting && !cancelled_;
}

bool DecodeJob::take() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting || cancelled_)
        return false;
    state_ = State::Running;
    return true;
}

void DecodeJob::runTaken() {
    try {
        if (!cancelled_)
            work_(cancelled_);
    } catch (...) {
        // Work reports its own failures; nothing may end a worker thread.
    }
    Work spent;
    {
        std::lock_guard lock(mutex_);
        spent = std::move(work_);
        work_ = nullptr;
        state_ = State::Done;
    }
    ended_.notify_all();
}

void DecodeJob::runHere() {
    if (take()) {
        runTaken();
        return;
    }
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return state_ == State::Done; });
}

void DecodeJob::finish() {
    std::function<void()> notice;
    {
        std::lock_guard lock(mutex_);
        notice = std::move(finished_);
        finished_ = nullptr;
    }
    if (notice && !cancelled_)
        notice();
}

int DecodeQueue::defaultThreadCount() {
    // One core stays with the user interface.
    return std::max(1, int(std::thread::hardware_concurrency()) - 1);
}

namespace {

// How far below the user interface a background worker runs: far enough that
// the user-interface thread outweighs a worker on a shared core about twice,
// near enough that other programs' load does not starve the decodes (ten
// steps down, a busy machine left a start's photos a tenth of their cores).
constexpr int BackgroundNice = 3;

// Lowers the calling thread's own priority (on Linux a thread has a nice
// value of its own). Only ever lowered: no privilege is needed.
void runInBackground() {
#if defined(__linux__)
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    if (errno == 0)
        setpriority(PRIO_PROCESS, id_t(gettid()), std::min(19, nice + BackgroundNice));
#endif
}

} // namespace

DecodeQueue::DecodeQueue(int threads, std::size_t budget, Priority priority)
    : threadCount_(std::max(1, threads)), budget_(budget), priority_(priority) {}

DecodeQueue::~DecodeQueue() {
    cancelAll();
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
    stopping_ = false;
}

void DecodeQueue::cancelAll() {
    std::deque<std::shared_ptr<DecodeJob>> waiting;
    std::vector<std::shared_ptr<DecodeJob>> running;
    {
        std::lock_guard lock(mutex_);
        waiting.swap(jobs_);
        running = running_;
    }
    for (auto& job : waiting)
        job->cancel();
    for (auto& job : running)
        job->cancel();
    idle_.notify_all();
}

void DecodeQueue::setThreadCount(int count) {
    stop();
    std::lock_guard lock(mutex_);
    threadCount_ = std::max(1, count);
    startThreads();
}

int DecodeQueue::threadCount() const {
    std::lock_guard lock(mutex_);
    return threadCount_;
}

std::size_t DecodeQueue::memoryInUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

std::size_t DecodeQueue::peakMemoryInUse() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

void DecodeQueue::startThreads() {
    // Called with the lock held. All at once with the first job: how many
    // threads the queue runs never depends on how its jobs came.
    if (jobs_.empty() && running_.empty())
        return;
    while (int(threads_.size()) < threadCount_)
        threads_.emplace_back([this] { work(); });
}

void DecodeQueue::post(std::shared_ptr<DecodeJob> job) {
    if (!job || job->cancelled())
        return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        startThreads();
    }
    wake_.notify_one();
}

void DecodeQueue::prioritise(const std::shared_ptr<DecodeJob>& job) {
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find(jobs_.begin(), jobs_.end(), job);
        if (it == jobs_.end() || it == jobs_.begin())
            return;
        jobs_.erase(it);
        jobs_.push_front(job);
    }
    wake_.notify_one();
}

int DecodeQueue::pending() const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& job : running_)
        count += !job->cancelled();
    for (const auto& job : jobs_)
        count += job->waiting();
    return count;
}

void DecodeQueue::waitIdle() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] {
            return running_.empty() && std::none_of(jobs_.begin(), jobs_.end(),
                                                    [](const auto& j) { return j->waiting(); });
        });
    }
    QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
}

std::shared_ptr<DecodeJob> DecodeQueue::next() {
    // Called with the lock held.
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        const std::shared_ptr<DecodeJob>& job = *it;
        if (!job->waiting()) {
            it = jobs_.erase(it);
            continue;
        }
        const std::size_t memory = job->memory();
        const bool fits = memory == 0 || inUse_ == 0 || inUse_ + memory <= budget_;
        if (fits) {
            std::shared_ptr<DecodeJob> taken = job;
            jobs_.erase(it);
            if (!taken->take())
                return next();
            return taken;
        }
        ++it;
    }
    return nullptr;
}

void DecodeQueue::work() {
    if (priority_ == Priority::Background)
        runInBackground();
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this, &job] {
                if (stopping_)
                    return true;
                job = next();
                return job != nullptr;
            });
            if (!job) {
                idle_.notify_all();
                return; // stopping
            }
            running_.push_back(job);
            inUse_ += job->memory();
            peak_ = std::max(peak_, inUse_);
        }
        job->runTaken();
        // Posted before the job counts as ended, so waitIdle() finds it.
        if (job->done())
            QMetaObject::invokeMethod(
                &receiver_, [job] { job->finish(); }, Qt::QueuedConnection);
#if defined(__GLIBC__)
        // A decode's coefficients are freed into this thread's arena, which
        // would keep them: give them back, or each worker holds them for ever.
        if (job->memory() > 0)
            malloc_trim(0);
#endif
        {
            std::lock_guard lock(mutex_);
            running_.erase(std::find(running_.begin(), running_.end(), job));
            inUse_ -= job->memory();
        }
        // Freed budget may admit a waiting job.
        wake_.notify_all();
        idle_.notify_all();
    }
}

} // namespace duovak
