// The audio output's opener: the open runs on a worker, its output is taken on the owner's thread.
#include "audio/output_opener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace vt {
namespace {

// Takes an opener through its cycle: idle, opening on a worker, finished but not taken, and idle
// again once the owner has the result. A new start() is refused until that result is collected,
// with take() or the blocking wait(). Destroying the opener during an open is covered separately.
TEST(OutputOpener, TheOpenRunsOnAWorkerAndItsOutputIsTakenOnceByTheOwner) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> finished{0};
    std::thread::id openedOn;
    std::atomic<bool> wokeOffTheOwner{false};
    const std::thread::id owner = std::this_thread::get_id();
    OutputOpener opener(
        [&](int knownRate, bool subsystemUp) {
            // A plain variable written by the worker; the test reads it only after take() has
            // handed over the result.
            openedOn = std::this_thread::get_id();
            // Holds the open until the test releases it, so the busy and empty-take checks cannot
            // race with its end. The shared future stays ready, so the second open passes straight
            // through.
            gate.wait();
            OpenedOutput out;
            out.device = 7;
            // The changed values prove that the arguments arrived: 44100 and false come back as
            // 44101 and true, and the reopen turns those into 44102 and false.
            out.rate = knownRate + 1;
            out.subsystemUp = !subsystemUp;
            out.notes = {"probed"};
            return out;
        },
        [&] {
            wokeOffTheOwner = std::this_thread::get_id() != owner;
            finished.fetch_add(1);
        });

    EXPECT_FALSE(opener.busy());
    EXPECT_FALSE(opener.take());
    ASSERT_TRUE(opener.start(44100, false));
    EXPECT_TRUE(opener.busy());
    EXPECT_FALSE(opener.start(48000, true)) << "one open at a time";
    EXPECT_FALSE(opener.take()) << "nothing before the open ends";

    release.set_value();
    // Gives up after roughly two seconds, so a missing notification fails the next assertion
    // instead of polling forever.
    for (int i = 0; i < 2000 && finished.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(finished.load(), 1);
    EXPECT_TRUE(wokeOffTheOwner.load());
    EXPECT_TRUE(opener.busy()) << "finished but not taken";
    EXPECT_FALSE(opener.start(48000, true));

    std::optional<OpenedOutput> out = opener.take();
    ASSERT_TRUE(out);
    EXPECT_NE(openedOn, owner);
    EXPECT_EQ(out->device, 7u);
    EXPECT_EQ(out->rate, 44101);
    EXPECT_TRUE(out->subsystemUp);
    ASSERT_EQ(out->notes.size(), 1u);
    EXPECT_EQ(out->notes[0], "probed");
    EXPECT_FALSE(opener.busy());
    EXPECT_FALSE(opener.take()) << "taken once";

    // Free again: a reopen with what the first open left.
    ASSERT_TRUE(opener.start(out->rate, out->subsystemUp));
    std::optional<OpenedOutput> again = opener.wait();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rate, 44102);
    EXPECT_FALSE(again->subsystemUp);
    EXPECT_EQ(finished.load(), 2);
}

TEST(OutputOpener, GoingAwayWaitsForAnOpenUnderWay) {
    std::atomic<bool> ended{false};
    {
        // Declared after ended and in an inner scope, so the flag outlives the worker that writes
        // it and the destructor runs before the check.
        OutputOpener opener([&](int, bool) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = true;
            return OpenedOutput{};
        });
        ASSERT_TRUE(opener.start(0, false));
    }
    EXPECT_TRUE(ended.load());
}

}  // namespace
}  // namespace vt
