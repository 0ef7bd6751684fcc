#pragma once

#include "pictures/jpeg/jpeg_decoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace duovak {

// One decode, shared by the picture that wants it and the worker that runs
// it, so either may go first: a picture destroyed while its decode runs only
// cancels it, and the worker drops the job when done.
class DecodeJob {
  public:
    using Work = std::function<DecodedImage(const std::atomic<bool>& cancelled)>;

    explicit DecodeJob(Work work) : work_(std::move(work)) {}

    // Runs the work unless someone else has taken it or it was cancelled.
    void run();
    // The result; runs the work here when no worker has started it yet, else
    // waits for the worker.
    const DecodedImage& result();
    bool done() const;
    void cancel() { cancelled_ = true; }

  private:
    enum class State { Waiting, Running, Done };

    Work work_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
    DecodedImage result_;
};

// The worker threads that decode pictures ahead of their first draw. By
// default one thread per core but the user interface's.
class DecodeQueue {
  public:
    static DecodeQueue& instance();
    ~DecodeQueue();

    void post(std::shared_ptr<DecodeJob> job);
    // While held, posted jobs wait: a batch of loads on the user-interface
    // thread then runs without workers competing for the machine.
    void hold();
    void release();
    // Finishes the threads running now; later posts start this many.
    void setThreadCount(int count);
    int threadCount() const;

  private:
    DecodeQueue();
    void work();
    void stop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>> jobs_;
    std::vector<std::thread> threads_;
    int threadCount_;
    int holds_ = 0;
    bool stopping_ = false;
};

// Holds the decode queue for its lifetime.
class DecodeHold {
  public:
    DecodeHold() { DecodeQueue::instance().hold(); }
    ~DecodeHold() { DecodeQueue::instance().release(); }
    DecodeHold(const DecodeHold&) = delete;
    DecodeHold& operator=(const DecodeHold&) = delete;
};

} // namespace duovak
