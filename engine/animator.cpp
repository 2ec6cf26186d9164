#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "common/log.h"

namespace vt {

double AnimationClip::length() const {
    double l = 0;
    if (!scale.empty()) l = std::max(l, scale.back().time);
    if (!position.empty()) l = std::max(l, position.back().time);
    return l;
}

Vec3 sampleTrack(const std::vector<Vec3Key>& keys, double t, Vec3 fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Vec3Key& a = keys[i - 1];
        const Vec3Key& b = keys[i];
        if (t > b.time) continue;
        double span = b.time - a.time;
        float f = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
        return a.value + (b.value - a.value) * f;
    }
    return keys.back().value;
}

const AnimationClip* Animator::clipOf(std::string_view name) const {
    for (auto& [n, clip] : states)
        if (n == name) return &clip;
    return nullptr;
}

void Animator::awake() {
    if (!initialState.empty()) play(initialState);
}

bool Animator::play(std::string_view state) {
    const AnimationClip* clip = clipOf(state);
    if (!clip) {
        log().error("animator of " + object().name() + " has no state " + std::string(state));
        return false;
    }
    current_ = std::string(state);
    elapsed_ = 0;
    ended_ = false;
    baseScale_ = object().localScale();
    basePosition_ = object().localPosition();
    apply(*clip);
    return true;
}

void Animator::apply(const AnimationClip& clip) {
    double t = elapsed_;
    double len = clip.length();
    if (clip.loop && len > 0) t = std::fmod(t, len);
    if (!clip.scale.empty()) {
        Vec3 s = sampleTrack(clip.scale, t, Vec3(1.0f));
        object().setLocalScale(clip.relative ? baseScale_ * s : s);
    }
    if (!clip.position.empty()) {
        Vec3 p = sampleTrack(clip.position, t, Vec3(0.0f));
        object().setLocalPosition(clip.relative ? basePosition_ + p : p);
    }
}

void Animator::update() {
    if (current_.empty() || ended_) return;
    const AnimationClip* clip = clipOf(current_);
    if (!clip) return;
    elapsed_ += frameTime();
    apply(*clip);
    // A clip may hold still between keys: its time runs on all the same.
    if (clip->loop || elapsed_ + Scene::kTimeTolerance < clip->length()) {
        scene().stayAwake();
        return;
    }
    ended_ = true;
    if (!clip->endOperation.empty() && !object().sendMessage(clip->endOperation))
        log().error("animation end " + clip->endOperation + " has no receiver on " + object().name());
}

}  // namespace vt
