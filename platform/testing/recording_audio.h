#pragma once
// An audio output that keeps the clips it was asked to play.
#include <string>
#include <vector>

#include "platform/sound.h"

namespace vt {

struct PlayedClip {
    std::string clip;
    float volume = 0;
};

class RecordingAudio final : public AudioOutput {
public:
    void playClip(const std::string& clip, float volume) override { played.push_back({clip, volume}); }

    // The clip names alone, in the order played.
    std::vector<std::string> clips() const;
    void clear() { played.clear(); }

    std::vector<PlayedClip> played;
};

}  // namespace vt
