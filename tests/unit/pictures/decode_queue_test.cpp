// The decode queue: its order, the front of the queue for what is on
// screen, the memory budget shared by all workers, and cancellation.
#include "pictures/loading/decode_queue.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace duovak;
using namespace std::chrono_literals;

namespace {

// A job that keeps its worker until released.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> entered{false};
    std::shared_ptr<DecodeJob> job() {
        return std::make_shared<DecodeJob>([this](const std::atomic<bool>& cancelled) {
            entered = true;
            while (!open && !cancelled)
                std::this_thread::sleep_for(1ms);
        });
    }
    void waitEntered() const {
        while (!entered)
            std::this_thread::sleep_for(1ms);
    }
};

TEST(DecodeQueue, RunsInOrderAndMovesWhatIsOnScreenToTheFront) {
    DecodeQueue queue(1);
    Gate gate;
    queue.post(gate.job());
    gate.waitEntered();
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::shared_ptr<DecodeJob>> jobs;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(std::make_shared<DecodeJob>([&, i](const std::atomic<bool>&) {
            std::lock_guard lock(mutex);
            order.push_back(i);
        }));
        queue.post(jobs.back());
    }
    queue.prioritise(jobs[2]);
    gate.open = true;
    queue.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3}));
}

TEST(DecodeQueue, TellsTheFinishedJobOnItsOwnThreadUnlessCancelled) {
    DecodeQueue queue(2);
    const auto uiThread = std::this_thread::get_id();
    std::thread::id toldOn;
    int told = 0;
    auto job = std::make_shared<DecodeJob>([](const std::atomic<bool>&) {}, 0,
                                           [&] {
                                               ++told;
                                               toldOn = std::this_thread::get_id();
                                           });
    queue.post(job);
    queue.waitIdle();
    EXPECT_TRUE(job->done());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldOn, uiThread);

    Gate gate;
    auto cancelled = std::make_shared<DecodeJob>(
        [&gate](const std::atomic<bool>& c) {
            gate.entered = true;
            while (!c)
                std::this_thread::sleep_for(1ms);
        },
        0, [&] { ++told; });
    queue.post(cancelled);
    gate.waitEntered();
    cancelled->cancel();
    queue.waitIdle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelled->done());
    EXPECT_EQ(told, 1);
}

// Jobs that hold a whole coefficient buffer run only while their memory fits
// the budget, whatever the number of workers; the others pass them by; a job
// larger than the whole budget runs alone.
TEST(DecodeQueue, AdmitsBufferedJobsUnderOneBudget) {
    constexpr std::size_t MB = std::size_t(1) << 20;
    DecodeQueue queue(8, 300 * MB);
    std::atomic<int> plainRan{0};
    std::atomic<std::size_t> held{0};
    std::atomic<std::size_t> mostHeld{0};
    auto buffered = [&](std::size_t memory) {
        return std::make_shared<DecodeJob>(
            [&, memory](const std::atomic<bool>&) {
                const std::size_t now = held += memory;
                std::size_t seen = mostHeld;
                while (now > seen && !mostHeld.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(5ms);
                held -= memory;
            },
            memory);
    };
    for (int i = 0; i < 17; ++i) {
        queue.post(buffered(144 * MB));
        queue.post(std::make_shared<DecodeJob>([&](const std::atomic<bool>&) { ++plainRan; }));
    }
    queue.post(buffered(400 * MB));
    queue.waitIdle();
    EXPECT_EQ(plainRan, 17);
    EXPECT_EQ(mostHeld.load(), 400 * MB); // the large one, alone
    EXPECT_LE(queue.peakMemoryInUse(), 400 * MB);
    EXPECT_EQ(queue.memoryInUse(), 0u);
}

TEST(DecodeQueue, CancelledJobsLeaveNothingBehind) {
    DecodeQueue queue(2);
    Gate first, second;
    queue.post(first.job());
    queue.post(second.job());
    first.waitEntered();
    second.waitEntered();
    std::atomic<int> ran{0};
    auto holder = std::make_shared<int>(7);
    std::weak_ptr<int> held = holder;
    auto waiting = std::make_shared<DecodeJob>([&ran, holder](const std::atomic<bool>&) { ++ran; });
    holder.reset();
    queue.post(waiting);
    EXPECT_EQ(queue.pending(), 3);
    waiting->cancel();
    EXPECT_TRUE(held.expired()); // what a waiting job holds goes at once
    // Running work sees the flag at its next check.
    queue.cancelAll();
    queue.waitIdle();
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_EQ(ran, 0);
}

TEST(DecodeQueue, DestroyedWithWorkRunningStopsIt) {
    Gate gate;
    auto job = gate.job();
    {
        DecodeQueue queue(1);
        queue.post(job);
        queue.post(std::make_shared<DecodeJob>([](const std::atomic<bool>&) {}));
        gate.waitEntered();
    } // joins: would hang if the running job were not cancelled
    EXPECT_TRUE(job->cancelled());
}

TEST(DecodeQueue, RunHereTakesAJobNoWorkerHasStarted) {
    DecodeQueue queue(1);
    Gate gate;
    queue.post(gate.job());
    gate.waitEntered();
    std::thread::id ranOn;
    auto job = std::make_shared<DecodeJob>(
        [&](const std::atomic<bool>&) { ranOn = std::this_thread::get_id(); });
    queue.post(job);
    job->runHere();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(job->done());
    gate.open = true;
    queue.waitIdle();
}

#if defined(__linux__)
// Background workers run below the thread that made the queue, so that the
// user interface wins a core from them; normal workers run beside it.
TEST(DecodeQueue, BackgroundWorkersRunBelowTheirOwner) {
    const int own = getpriority(PRIO_PROCESS, id_t(gettid()));
    ASSERT_LT(own, 19) << "run the test at a priority that can go lower";
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "normal");
        DecodeQueue queue(3, DecodeQueue::DefaultBudget,
                          background ? DecodeQueue::Priority::Background
                                     : DecodeQueue::Priority::Normal);
        std::mutex mutex;
        std::vector<int> seen;
        for (int i = 0; i < 6; ++i)
            queue.post(std::make_shared<DecodeJob>([&](const std::atomic<bool>&) {
                const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
                std::lock_guard lock(mutex);
                seen.push_back(nice);
            }));
        queue.waitIdle();
        ASSERT_EQ(seen.size(), 6u);
        for (const int nice : seen) {
            if (background)
                EXPECT_GT(nice, own);
            else
                EXPECT_EQ(nice, own);
        }
        // The owner itself keeps its priority.
        EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), own);
    }
}
#endif

} // namespace
