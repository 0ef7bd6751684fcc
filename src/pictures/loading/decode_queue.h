#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace duovak {

// One piece of work for a worker, shared by the picture that wants it and the
// queue, so either may go first: a picture destroyed while its job waits or
// runs only cancels it.
class DecodeJob {
  public:
    // Runs on a worker; should look at `cancelled` between scans and rows.
    using Work = std::function<void(const std::atomic<bool>& cancelled)>;

    // `memory` is what the work holds at once beyond a few rows (the
    // coefficients a file of several scans keeps): the queue admits such
    // jobs under its budget.
    // `finished` runs on the queue's thread (the user interface's) once the
    // work has run, unless the job was cancelled.
    DecodeJob(Work work, std::size_t memory = 0, std::function<void()> finished = {});

    // Stops the work at its next check, or before it starts; what the work
    // holds is let go at once if it has not started.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }
    // Not yet taken by a worker or runHere(), nor cancelled.
    bool waiting() const;
    // True once the work has run to its end (not when cancelled).
    bool done() const;
    std::size_t memory() const { return memory_; }

    // Runs the work on this thread unless a worker has taken it, else waits
    // for the worker: for pictures that have no queue.
    void runHere();

  private:
    friend class DecodeQueue;
    enum class State { Waiting, Running, Done };
    // Takes the job for running; false when it was cancelled or taken.
    bool take();
    void runTaken();
    void finish();

    Work work_;
    std::size_t memory_;
    std::function<void()> finished_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    State state_ = State::Waiting;
};

// The worker threads that decode pictures ahead of their first draw, one
// object per owner (the board window, a dialog's preview, a test). All its
// workers start with the first job and stay until the queue goes (or its
// thread count is set again), so the threads it runs never grow with the
// jobs it has had. Jobs run in the order posted unless one is moved to the
// front. Jobs that hold coefficients until their last scan are admitted
// while their memory fits the budget shared by all workers (a job larger
// than the whole budget runs alone). Destroying the queue cancels every job
// and joins the workers.
class DecodeQueue {
  public:
    static int defaultThreadCount();
    // Room for a start's 17 photos of 48 MP decoding at once (18.2 MB each
    // in a cell); larger photos take turns.
    static constexpr std::size_t DefaultBudget = std::size_t(320) << 20;

    // Background workers run below the priority of the thread that made the
    // queue: a queue may have more of them than there are cores, so that
    // equal jobs share the cores to one end instead of waiting for a second
    // round, and the user interface still answers at once.
    enum class Priority { Normal, Background };

    explicit DecodeQueue(int threads = defaultThreadCount(), std::size_t budget = DefaultBudget,
                         Priority priority = Priority::Normal);
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void post(std::shared_ptr<DecodeJob> job);
    // A job that still waits goes to the front: the picture is on screen.
    void prioritise(const std::shared_ptr<DecodeJob>& job);
    // Cancels every job, waiting or running.
    void cancelAll();

    // Jobs not cancelled that wait or run (a cancelled job that still runs
    // ends at its next check).
    int pending() const;
    // Blocks until no job waits or runs, then delivers the finished
    // notices; for tests and benchmarks.
    void waitIdle();

    // Finishes the threads running now; later posts start this many.
    void setThreadCount(int count);
    int threadCount() const;
    std::size_t budget() const { return budget_; }
    // The memory of the admitted jobs that run now, and the most it reached.
    std::size_t memoryInUse() const;
    std::size_t peakMemoryInUse() const;

  private:
    void work();
    void stop();
    // The first waiting job that may start now, taken out of the queue.
    std::shared_ptr<DecodeJob> next();
    void startThreads();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<DecodeJob>> jobs_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<DecodeJob>> running_;
    int threadCount_;
    std::size_t budget_;
    Priority priority_;
    std::size_t inUse_ = 0;
    std::size_t peak_ = 0;
    bool stopping_ = false;
    // Lives on the thread that made the queue; finished notices reach it as
    // queued calls, and die with it when the queue goes first.
    QObject receiver_;
};

} // namespace duovak
