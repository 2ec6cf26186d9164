#pragma once
// Mixes the clips that are playing into an output buffer. A few voices at most: a new clip
// beyond that takes the place of the one closest to its end, and the sum passes through a soft
// limiter so that clips piling up never clip harshly. Not thread safe: the audio output locks.
#include <cstddef>
#include <vector>

#include "audio/clip_synth.h"

namespace vt {

class ClipMixer {
public:
    static constexpr size_t kMaxVoices = 6;

    void play(const Clip& clip, float volume);
    // Writes frames mono samples (overwriting out) and advances the voices.
    void mix(float* out, size_t frames);
    size_t voices() const { return voices_.size(); }

private:
    struct Voice {
        const Clip* clip;
        size_t position;
        float volume;
    };
    std::vector<Voice> voices_;
};

}  // namespace vt
