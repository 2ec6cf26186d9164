/*
 * Voices carry the state from play to mix: play adds or replaces one, mix sums them, advances them
 * and drops the finished. They point at the caller's clips, which must stay alive and unchanged
 * meanwhile.
 */
#include "audio/clip_mixer.h"

#include <algorithm>
#include <cmath>

namespace vt {

void ClipMixer::play(const Clip& clip, float volume) {
    // Written as a negation so that a NaN volume is refused too.
    if (clip.empty() || !(volume > 0.0f)) return;
    Voice v{&clip, 0, std::min(volume, 1.0f)};
    if (voices_.size() < kMaxVoices) {
        voices_.push_back(v);
        return;
    }
    auto nearestEnd = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
        return a.clip->size() - a.position < b.clip->size() - b.position;
    });
    *nearestEnd = v;
}

void ClipMixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        // Finished voices are erased below, so position never passes the size and the subtraction
        // cannot wrap.
        size_t n = std::min(frames, v.clip->size() - v.position);
        const float* src = v.clip->data() + v.position;
        for (size_t i = 0; i < n; ++i) out[i] += src[i] * v.volume;
        v.position += n;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.position >= v.clip->size(); }),
                  voices_.end());
    // Linear below 0.5, then bending smoothly towards 1: single clips pass untouched.
    for (size_t i = 0; i < frames; ++i) {
        float x = out[i];
        float a = std::fabs(x);
        // The slope is 1 at 0.5, so the curve joins without a kink; -1.0 becomes about -0.88.
        if (a > 0.5f) out[i] = std::copysign(0.5f + 0.5f * std::tanh((a - 0.5f) * 2.0f), x);
    }
}

}  // namespace vt
