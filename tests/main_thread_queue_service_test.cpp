// The hand-over from worker threads to the main thread; run under ThreadSanitizer in its own build.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/lifeline.h"
#include "platform/main_thread_queue.h"

namespace vt {
namespace {

TEST(MainThreadQueue, RunsWhatWorkersPostedOnTheDrainingThreadInPostingOrderPerWorker) {
    MainThreadQueue queue;
    constexpr int kWorkers = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kWorkers);  // written by the draining thread only
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&queue, &seen, w] {
            for (int i = 0; i < kEach; ++i) queue.post([&seen, w, i] { seen[w].push_back(i); });
        });
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    queue.post([&] { offMain = offMain || std::this_thread::get_id() != mainId; });
    for (auto& t : workers) t.join();
    queue.drain();

    EXPECT_FALSE(offMain);
    EXPECT_EQ(queue.pending(), 0u);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[w][i], i);
    }
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(runs, 2);
}

TEST(Lifeline, AGuardedCallbackDoesNothingOnceItsOwnerIsGone) {
    int calls = 0;
    std::function<void(int)> callback;
    {
        Lifeline owner;
        callback = owner.guard([&calls](int n) { calls += n; });
        callback(2);
    }
    callback(5);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vt
