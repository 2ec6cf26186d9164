#include "desktop/sdl_audio_output.h"

#include <SDL.h>

#include <string>

#include "desktop/stderr_capture.h"
#include "platform/log.h"

namespace vt {

SdlAudioOutput::SdlAudioOutput(Log* log, bool verbose) : log_(log), verbose_(verbose) {}

void SdlAudioOutput::openDevice() {
    tried_ = true;
    // With no sound card the audio libraries list every device they tried on stderr.
    StderrCapture quiet(!verbose_);
    auto keepQuietLines = [&] {
        for (const auto& line : quiet.finish())
            if (log_) log_->info("audio: system: " + line);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        keepQuietLines();
        if (log_) log_->info(std::string("audio: none (") + SDL_GetError() + "), playing silently");
        return;
    }
    audioStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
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
        // waits for the watcher's current tenth of a second, once, in the frame of the first sound.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        if (log_) log_->info("audio: no device (" + why + "), playing silently");
        return;
    }
    channels_ = have.channels;
    clips_ = synthesizeClips(have.freq);
    mono_.resize(static_cast<size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
    if (log_) log_->info("audio: " + std::to_string(have.freq) + " Hz, " + std::to_string(have.channels) + " channel(s)");
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::playClip(const std::string& clip, float volume) {
    if (!tried_) openDevice();
    if (!device_) return;
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        if (unknownReported_.insert(clip).second && log_) log_->error("audio: no clip named " + clip);
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.play(it->second, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::callback(void* userdata, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    size_t frames = static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(self->channels_);
    if (self->mono_.size() < frames) self->mono_.resize(frames);  // only if the device lied
    self->mixer_.mix(self->mono_.data(), frames);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < self->channels_; ++c) out[i * static_cast<size_t>(self->channels_) + static_cast<size_t>(c)] = self->mono_[i];
}

}  // namespace vt
