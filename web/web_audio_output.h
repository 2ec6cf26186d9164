#pragma once
// The page's audio output: the synthesised clips mixed on the page's request. Browsers start sound
// only from a tap or click, so until the page has made its audio context (on the first one) there
// is no output and clips are dropped, as on a machine without a sound card.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/clip_mixer.h"
#include "audio/clip_synth.h"
#include "platform/sound.h"

namespace vt {

class Log;

class WebAudioOutput final : public AudioOutput {
public:
    explicit WebAudioOutput(Log* log) : log_(log) {}

    void playClip(const std::string& clip, float volume) override;

    // The page's audio context runs at sampleRate and asks for blocks of up to maxFrames samples.
    // Returns the buffer mix() writes into.
    float* start(int sampleRate, int maxFrames);
    // The next frames mono samples into the buffer start() returned (Web Audio calls it on the
    // main thread, between the game's frames).
    void mix(int frames);
    bool started() const { return !buffer_.empty(); }

private:
    Log* log_;
    std::map<std::string, Clip> clips_;
    std::set<std::string> unknownReported_;
    ClipMixer mixer_;
    std::vector<float> buffer_;
};

}  // namespace vt
