#pragma once
// The desktop's audio output: the synthesised clips mixed in SDL's audio callback. The device opens
// when the first clip plays, not at start: opening it costs the start a tenth of a second (the audio
// libraries probe their devices) and a few MiB, and a muted player never needs it. When no device
// opens (a virtual display, a build machine) it says so once in the log and plays nothing; the game
// never notices the difference.
#include <map>
#include <set>
#include <string>

#include "audio/clip_mixer.h"
#include "audio/clip_synth.h"
#include "platform/sound.h"

namespace vt {

class Log;

class SdlAudioOutput final : public AudioOutput {
public:
    // Opens nothing yet; log may be null.
    // verbose: let the audio libraries' own messages through to stderr instead of the log.
    explicit SdlAudioOutput(Log* log, bool verbose = false);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // The first call opens the default device and synthesises the clips for its rate.
    void playClip(const std::string& clip, float volume) override;
    bool hasDevice() const { return device_ != 0; }

private:
    void openDevice();
    static void callback(void* self, unsigned char* stream, int bytes);

    Log* log_;
    bool verbose_;
    bool tried_ = false;
    bool audioStarted_ = false;
    unsigned device_ = 0;
    int channels_ = 1;
    std::map<std::string, Clip> clips_;
    std::set<std::string> unknownReported_;
    ClipMixer mixer_;
    std::vector<float> mono_;
};

}  // namespace vt
