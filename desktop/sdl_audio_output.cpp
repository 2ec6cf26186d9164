#include "desktop/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "desktop/stderr_capture.h"
#include "common/log.h"

namespace vt {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(Log* log, bool verbose, std::function<double()> clock)
    : log_(log), verbose_(verbose), clock_(clock ? std::move(clock) : std::function<double()>(&steadySeconds)) {}

void SdlAudioOutput::openDevice() {
    // With no sound card the audio libraries list every device they tried on stderr.
    StderrCapture quiet(!verbose_);
    auto keepQuietLines = [&] {
        for (const auto& line : quiet.finish())
            if (log_) log_->info("audio: system: " + line);
    };
    // The subsystem stays up while the device is closed for silence: a reopen then costs only the
    // open, not the probing of the devices.
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            keepQuietLines();
            failed_ = true;
            if (log_) log_->info(std::string("audio: none (") + SDL_GetError() + "), playing silently");
            return;
        }
        audioStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = rate_ > 0 ? rate_ : 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a click follows the press closely
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    keepQuietLines();
    if (device_ == 0) {
        std::string why = SDL_GetError();
        // Stopped at once: left up, the audio library's device watcher would wake the process ten
        // times a second for as long as the game runs, keeping an idle game from sleeping. Stopping
        // waits for the watcher's current tenth of a second, once, in the frame of the sound.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        failed_ = true;
        if (log_) log_->info("audio: no device (" + why + "), playing silently");
        return;
    }
    channels_ = have.channels;
    bool first = rate_ == 0;
    if (have.freq != rate_) {
        clips_ = synthesizeClips(have.freq);
        rate_ = have.freq;
    }
    mono_.resize(static_cast<size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
    if (first && log_) log_->info("audio: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channel(s)");
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::playClip(const std::string& clip, float volume) {
    if (!device_ && !failed_) openDevice();
    if (!device_) return;
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        if (unknownReported_.insert(clip).second && log_) log_->error("audio: no clip named " + clip);
        return;
    }
    quietFrom_ = std::max(quietFrom_, now() + static_cast<double>(it->second.size()) / rate_);
    SDL_LockAudioDevice(device_);
    mixer_.play(it->second, volume);
    SDL_UnlockAudioDevice(device_);
}

double SdlAudioOutput::closeDeadline() const {
    return device_ ? quietFrom_ + kSilenceBeforeClose : std::numeric_limits<double>::infinity();
}

bool SdlAudioOutput::closeIfSilent(double now) {
    if (!device_ || now < closeDeadline()) return false;
    // Returns once the audio thread has ended: nothing mixes any more.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_ = ClipMixer{};  // a clip cut short by a clock running ahead of the device does not resume
    return true;
}

void SdlAudioOutput::callback(void* userdata, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    size_t frames = static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(self->channels_);
    if (self->mono_.size() < frames) self->mono_.resize(frames);  // only if the device lied
    self->mixer_.mix(self->mono_.data(), frames);
    bool audible = false;
    for (size_t i = 0; i < frames; ++i) {
        audible = audible || self->mono_[i] != 0.0f;
        for (int c = 0; c < self->channels_; ++c) out[i * static_cast<size_t>(self->channels_) + static_cast<size_t>(c)] = self->mono_[i];
    }
    if (audible) self->audible_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace vt
