// The desktop audio output against SDL's dummy audio driver, which opens a device with a real
// audio thread on a machine with no sound card.
#include "desktop/sdl_audio_output.h"

#include <gtest/gtest.h>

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

    out.playClip("hitButton", 1.0f);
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
        t += 10.0;
        EXPECT_FALSE(out.closeIfSilent(t));
    }
    EXPECT_FALSE(out.hasDevice());
    EXPECT_TRUE(std::isinf(out.closeDeadline()));
    EXPECT_EQ(linesWith(log, "playing silently"), 1u);
}

}  // namespace
}  // namespace vt
