#pragma once
// The desktop's audio output: the synthesised clips mixed in SDL's audio callback. The device is
// opened on a worker thread (OutputOpener): the first open costs a tenth of a second or more (the
// audio libraries probe for a server and for every card), which on the main thread would hold back
// the frame that answers the click of the first sound. The window starts it once the first picture
// is up (openSoon); a clip asked for before the device is ready waits for it and plays as it opens,
// if it would not have ended by then. An open device
// keeps SDL's audio thread waking for every buffer (about 85 times a second), even to play silence,
// so after a silent stretch the loop closes it (closeIfSilent) and the next clip opens it again;
// the clips stay synthesised, so a reopen costs only the open, on the worker too. When no device
// opens (a virtual display, a build machine) it says so once in the log and plays nothing; the game
// never notices the difference. Everything here but the open runs on the main thread.
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "audio/clip_mixer.h"
#include "audio/clip_synth.h"
#include "audio/output_opener.h"
#include "platform/sound.h"

namespace vt {

class Log;

class SdlAudioOutput final : public AudioOutput {
public:
    // How long the mixer stays silent before the device is closed.
    static constexpr double kSilenceBeforeClose = 2.0;

    // Opens nothing yet; log may be null.
    // verbose: let the audio libraries' own messages through to stderr instead of the log.
    // clock: seconds, for telling when the silence began (a steady clock unless a test gives one).
    explicit SdlAudioOutput(Log* log, bool verbose = false, std::function<double()> clock = {});
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Plays at once on an open device; else starts the open (the first time it also synthesises
    // the clips for the device's rate) and keeps the clip for it. After a failed open it plays
    // nothing for good.
    void playClip(const std::string& clip, float volume) override;
    // Starts opening the device in the background unless it is open, opening or failed for good.
    void openSoon();
    // Takes a finished open (logging it, playing the clips that waited for it); true if it took one.
    bool settle();
    // Waits for an open under way, then settles it.
    void waitForOpen();
    bool hasDevice() const { return device_ != 0; }
    bool opening() const { return opener_.busy(); }
    // Run on the worker when an open ends, to wake a sleeping loop; set before the first open.
    void setOnOpened(std::function<void()> wake) { onOpened_ = std::move(wake); }

    // The clock's time now.
    double now() const { return clock_(); }
    // When the open device falls due to be closed: the end of the last clip played plus
    // kSilenceBeforeClose. Infinity with no device open.
    double closeDeadline() const;
    // Closes the device if its deadline has come; true if it did. Main thread only: it waits for
    // the audio thread to end.
    bool closeIfSilent(double now);
    // Buffers the callback filled with something other than silence since the output was made.
    unsigned long long audibleBuffers() const { return audible_.load(std::memory_order_relaxed); }

private:
    struct Waiting {
        std::string clip;
        float volume;
        double at;
    };
    static OpenedOutput openDevice(void* self, bool verbose, int knownRate, bool subsystemUp);
    void adopt(OpenedOutput opened);
    void mix(const std::string& clip, float volume, double startedAt);
    static void callback(void* self, unsigned char* stream, int bytes);

    Log* log_;
    bool verbose_;
    std::function<double()> clock_;
    bool failed_ = false;  // an open failed: the audio subsystem is stopped and stays so
    bool audioStarted_ = false;
    unsigned device_ = 0;
    int rate_ = 0;  // of the clips in clips_, 0 before the first open
    int channels_ = 1;
    double quietFrom_ = 0;  // when the last clip played ends, in clock seconds
    std::map<std::string, Clip> clips_;
    std::set<std::string> unknownReported_;
    ClipMixer mixer_;
    std::vector<float> mono_;
    std::atomic<unsigned long long> audible_{0};
    std::vector<Waiting> waiting_;  // clips asked for while the device opens
    std::function<void()> onOpened_;
    OutputOpener opener_;  // last: its worker is joined before the rest goes
};

}  // namespace vt
