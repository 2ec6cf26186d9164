#include "web/web_audio_output.h"

#include <algorithm>

#include "common/log.h"

namespace vt {

void WebAudioOutput::playClip(const std::string& clip, float volume) {
    if (!started()) return;
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        if (unknownReported_.insert(clip).second && log_) log_->error("audio: no clip named " + clip);
        return;
    }
    mixer_.play(it->second, volume);
}

float* WebAudioOutput::start(int sampleRate, int maxFrames) {
    if (started()) return buffer_.data();
    clips_ = synthesizeClips(sampleRate);
    buffer_.assign(static_cast<size_t>(std::max(maxFrames, 1)), 0.0f);
    if (log_) log_->info("audio: Web Audio at " + std::to_string(sampleRate) + " Hz");
    return buffer_.data();
}

void WebAudioOutput::mix(int frames) {
    if (!started()) return;
    size_t n = std::min(buffer_.size(), static_cast<size_t>(std::max(frames, 0)));
    mixer_.mix(buffer_.data(), n);
}

}  // namespace vt
