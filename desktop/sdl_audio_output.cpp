#include "desktop/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>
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
    : log_(log),
      verbose_(verbose),
      clock_(clock ? std::move(clock) : std::function<double()>(&steadySeconds)),
      opener_([this](int knownRate, bool subsystemUp) { return openDevice(this, verbose_, knownRate, subsystemUp); },
              [this] {
                  if (onOpened_) onOpened_();
              }) {}

// On the opener's worker: touches nothing of the output, which it only names to SDL as the
// callback's user data (the callback cannot run before the main thread unpauses the device).
OpenedOutput SdlAudioOutput::openDevice(void* self, bool verbose, int knownRate, bool subsystemUp) {
    // SDL keeps per-thread data (its error text) for a thread it did not make until told to let go.
    struct LetGoOfThreadData {
        ~LetGoOfThreadData() { SDL_TLSCleanup(); }
    } letGo;
    OpenedOutput out;
    out.subsystemUp = subsystemUp;
    // With no sound card the audio libraries list every device they tried on stderr.
    StderrCapture quiet(!verbose);
    auto keepQuietLines = [&] {
        for (auto& line : quiet.finish()) out.notes.push_back("audio: system: " + line);
    };
    // The subsystem stays up while the device is closed for silence: a reopen then costs only the
    // open, not the probing of the devices.
    if (!out.subsystemUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            keepQuietLines();
            out.failure = std::string("audio: none (") + SDL_GetError() + "), playing silently";
            return out;
        }
        out.subsystemUp = true;
    }
    SDL_AudioSpec want{};
    want.freq = knownRate > 0 ? knownRate : 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a click follows the press closely
    want.callback = &SdlAudioOutput::callback;
    want.userdata = self;
    SDL_AudioSpec have{};
    // Opened paused: nothing mixes until the main thread has taken the device.
    out.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    keepQuietLines();
    if (out.device == 0) {
        std::string why = SDL_GetError();
        // Stopped at once: left up, the audio library's device watcher would wake the process ten
        // times a second for as long as the game runs, keeping an idle game from sleeping.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        out.subsystemUp = false;
        out.failure = "audio: no device (" + why + "), playing silently";
        return out;
    }
    out.rate = have.freq;
    out.channels = have.channels;
    out.samples = have.samples;
    if (have.freq != knownRate) out.clips = synthesizeClips(have.freq);
    return out;
}

void SdlAudioOutput::adopt(OpenedOutput opened) {
    audioStarted_ = opened.subsystemUp;
    if (log_)
        for (const std::string& line : opened.notes) log_->info(line);
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    if (opened.device == 0) {
        failed_ = true;
        if (log_) log_->info(opened.failure);
        return;
    }
    device_ = opened.device;
    channels_ = opened.channels;
    bool first = rate_ == 0;
    if (opened.rate != rate_) {
        clips_ = std::move(opened.clips);
        rate_ = opened.rate;
    }
    mono_.resize(static_cast<size_t>(opened.samples) * 2);
    // Silent from now, unless a clip that waited plays: closed again after the usual stretch.
    quietFrom_ = std::max(quietFrom_, now());
    SDL_PauseAudioDevice(device_, 0);
    if (first && log_) log_->info("audio: " + std::to_string(opened.rate) + " Hz, " + std::to_string(opened.channels) + " channel(s)");
    for (const Waiting& w : waiting) mix(w.clip, w.volume, w.at);
}

SdlAudioOutput::~SdlAudioOutput() {
    // An open under way ends first; what it opened is closed with the rest.
    if (std::optional<OpenedOutput> opened = opener_.wait()) {
        if (opened->device) SDL_CloseAudioDevice(opened->device);
        audioStarted_ = opened->subsystemUp;
    }
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::openSoon() {
    settle();
    if (device_ || failed_ || opener_.busy()) return;
    opener_.start(rate_, audioStarted_);
}

bool SdlAudioOutput::settle() {
    std::optional<OpenedOutput> opened = opener_.take();
    if (!opened) return false;
    adopt(std::move(*opened));
    return true;
}

void SdlAudioOutput::waitForOpen() {
    if (std::optional<OpenedOutput> opened = opener_.wait()) adopt(std::move(*opened));
}

void SdlAudioOutput::playClip(const std::string& clip, float volume) {
    settle();
    if (device_) {
        mix(clip, volume, now());
        return;
    }
    if (failed_) return;
    openSoon();
    // A burst of clips while the device opens keeps only its latest few.
    constexpr size_t kMostWaiting = 8;
    if (waiting_.size() >= kMostWaiting) waiting_.erase(waiting_.begin());
    waiting_.push_back({clip, volume, now()});
}

void SdlAudioOutput::mix(const std::string& clip, float volume, double startedAt) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        if (unknownReported_.insert(clip).second && log_) log_->error("audio: no clip named " + clip);
        return;
    }
    double length = static_cast<double>(it->second.size()) / rate_;
    // A clip that would have ended before the device opened is left out rather than heard late.
    if (startedAt + length < now()) return;
    quietFrom_ = std::max(quietFrom_, now() + length);
    SDL_LockAudioDevice(device_);
    mixer_.play(it->second, volume);
    SDL_UnlockAudioDevice(device_);
}

double SdlAudioOutput::closeDeadline() const {
    return device_ ? quietFrom_ + kSilenceBeforeClose : std::numeric_limits<double>::infinity();
}

bool SdlAudioOutput::closeIfSilent(double now) {
    settle();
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
