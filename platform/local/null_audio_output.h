#pragma once
// The audio output of the headless game: clips go nowhere.
#include "platform/sound.h"

namespace vt {

class NullAudioOutput final : public AudioOutput {
public:
    void playClip(const std::string&, float) override {}
};

}  // namespace vt
