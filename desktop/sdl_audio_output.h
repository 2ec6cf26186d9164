#pragma once
// The desktop's audio output: the synthesised clips mixed in SDL's audio callback. When no audio
// device opens (a virtual display, a build machine) it says so once in the log and plays nothing;
// the game never notices the difference.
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
    // Opens the default device at once; log may be null.
    // verbose: let the audio libraries' own messages through to stderr instead of the log.
    explicit SdlAudioOutput(Log* log, bool verbose = false);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void playClip(const std::string& clip, float volume) override;
    bool hasDevice() const { return device_ != 0; }

private:
    static void callback(void* self, unsigned char* stream, int bytes);

    Log* log_;
    unsigned device_ = 0;
    int channels_ = 1;
    std::map<std::string, Clip> clips_;
    std::set<std::string> unknownReported_;
    ClipMixer mixer_;
    std::vector<float> mono_;
};

}  // namespace vt
