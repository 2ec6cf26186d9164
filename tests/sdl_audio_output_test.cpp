// The desktop audio output against SDL's dummy audio driver, which opens a device with a real
// audio thread on a machine with no sound card.
#include "desktop/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/testing/recording_log.h"

namespace vt {
namespace {

class AudioDriver : public ::testing::Test {
protected:
    void use(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

// Waits (a bounded while, for a slow sanitizer build) until the callback has mixed a buffer with
// sound in it beyond the count before.
bool soundMixedSince(const SdlAudioOutput& out, unsigned long long before) {
    for (int i = 0; i < 1000 && out.audibleBuffers() <= before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return out.audibleBuffers() > before;
}

size_t linesWith(const RecordingLog& log, const std::string& text) {
    size_t n = 0;
    for (const LogLine& line : log.lines()) n += line.text.find(text) != std::string::npos;
    return n;
}

TEST_F(AudioDriver, TheDeviceClosesAfterASilentStretchAndTheNextClipOpensItAgainWithSound) {
    use("dummy");
    RecordingLog log;
    double t = 100.0;
    SdlAudioOutput out(&log, false, [&t] { return t; });
    EXPECT_FALSE(out.hasDevice());
    EXPECT_TRUE(std::isinf(out.closeDeadline()));

    // The first clip starts the open and waits for it; it is heard once the device is taken.
    out.playClip("hitButton", 1.0f);
    EXPECT_FALSE(out.hasDevice());
    out.waitForOpen();
    ASSERT_TRUE(out.hasDevice()) << "the dummy audio driver did not open";
    EXPECT_TRUE(soundMixedSince(out, 0));
    double due = out.closeDeadline();
    EXPECT_GT(due, t + SdlAudioOutput::kSilenceBeforeClose);  // the clip's own length comes first
    EXPECT_LT(due, t + SdlAudioOutput::kSilenceBeforeClose + 1.0);

    // A clip within the stretch starts the silence again from its own end.
    t = due - 0.5;
    out.playClip("tapClick", 1.0f);
    EXPECT_GT(out.closeDeadline(), due);
    due = out.closeDeadline();

    t = due - 0.001;
    EXPECT_FALSE(out.closeIfSilent(t));
    EXPECT_TRUE(out.hasDevice());
    t = due;
    EXPECT_TRUE(out.closeIfSilent(t));
    EXPECT_FALSE(out.hasDevice());
    EXPECT_TRUE(std::isinf(out.closeDeadline()));
    EXPECT_FALSE(out.closeIfSilent(t + 100.0));

    // Reopened by the next clip, which is heard; the clips of the first open serve again.
    t += 60.0;
    unsigned long long before = out.audibleBuffers();
    out.playClip("victory", 1.0f);
    EXPECT_TRUE(out.opening());
    out.waitForOpen();
    ASSERT_TRUE(out.hasDevice());
    EXPECT_TRUE(soundMixedSince(out, before));
    EXPECT_GT(out.closeDeadline(), t + SdlAudioOutput::kSilenceBeforeClose);
    EXPECT_EQ(linesWith(log, " Hz, "), 1u) << "only the first open is logged";
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(AudioDriver, AFailedOpenLogsOnceAndStaysQuietForGood) {
    use("no-such-driver");
    RecordingLog log;
    double t = 0.0;
    SdlAudioOutput out(&log, false, [&t] { return t; });
    for (int i = 0; i < 3; ++i) {
        out.playClip("hitButton", 1.0f);
        out.waitForOpen();
        EXPECT_FALSE(out.opening()) << "a failed open is not tried again";
        t += 10.0;
        EXPECT_FALSE(out.closeIfSilent(t));
    }
    EXPECT_FALSE(out.hasDevice());
    EXPECT_TRUE(std::isinf(out.closeDeadline()));
    EXPECT_EQ(linesWith(log, "playing silently"), 1u);
}

// Opened ahead of any sound, as the window does after its first picture: the worker only wakes the
// loop, and the device is taken on the thread that polls; a clip that could no longer be heard in
// full by then is left out, one asked for meanwhile plays as the device is taken.
TEST_F(AudioDriver, AnOpenAheadOfTheFirstSoundIsTakenByThePollingThread) {
    use("dummy");
    RecordingLog log;
    double t = 5.0;
    SdlAudioOutput out(&log, false, [&t] { return t; });
    std::atomic<int> wakes{0};
    out.setOnOpened([&wakes] { wakes.fetch_add(1); });
    out.openSoon();
    EXPECT_TRUE(out.opening());
    out.openSoon();  // one open at a time
    for (int i = 0; i < 1000 && wakes.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(wakes.load(), 1);
    EXPECT_FALSE(out.hasDevice()) << "nothing is taken until the owner polls";
    EXPECT_TRUE(out.settle());
    EXPECT_TRUE(out.hasDevice());
    EXPECT_FALSE(out.settle());
    EXPECT_EQ(linesWith(log, " Hz, "), 1u);
    // Silent since it opened: closed after the usual stretch.
    EXPECT_DOUBLE_EQ(out.closeDeadline(), t + SdlAudioOutput::kSilenceBeforeClose);

    ASSERT_TRUE(out.closeIfSilent(t + SdlAudioOutput::kSilenceBeforeClose));
    t += 10.0;
    out.playClip("hitButton", 1.0f);  // short: over before the device is back
    out.playClip("victory", 1.0f);
    unsigned long long before = out.audibleBuffers();
    for (int i = 0; i < 1000 && out.opening() && wakes.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    t += 0.5;
    ASSERT_TRUE(out.settle());
    EXPECT_TRUE(soundMixedSince(out, before));
    double victoryEnd = out.closeDeadline() - SdlAudioOutput::kSilenceBeforeClose;
    EXPECT_GT(victoryEnd, t + 0.5) << "the long clip plays in full from when it was taken";
    EXPECT_EQ(log.errorCount(), 0u);
}

}  // namespace
}  // namespace vt
