#include "web/web_audio_output.h"

#include <emscripten.h>

#include "audio/clip_synth.h"
#include "common/log.h"

namespace vt {

namespace {

// page.js copies the samples into a buffer of its audio context at once.
EM_JS(void, pageAddClip, (const char* name, const float* samples, int count), {
    vtSound.addClip(UTF8ToString(name), HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
});
EM_JS(void, pagePlayClip, (const char* name, float volume), { vtSound.play(UTF8ToString(name), volume); });

}  // namespace

void WebAudioOutput::playClip(const std::string& clip, float volume) {
    if (!started_) return;
    if (!names_.count(clip)) {
        if (unknownReported_.insert(clip).second && log_) log_->error("audio: no clip named " + clip);
        return;
    }
    if (!(volume > 0.0f)) return;
    pagePlayClip(clip.c_str(), volume > 1.0f ? 1.0f : volume);
}

void WebAudioOutput::start(int sampleRate) {
    if (started_) return;
    for (const auto& [name, samples] : synthesizeClips(sampleRate)) {
        // An empty clip plays as nothing, as in the desktop mixer.
        if (!samples.empty()) pageAddClip(name.c_str(), samples.data(), static_cast<int>(samples.size()));
        names_.insert(name);
    }
    started_ = true;
    if (log_) log_->info("audio: Web Audio at " + std::to_string(sampleRate) + " Hz");
}

}  // namespace vt
