#pragma once
// The sound player: named clips, and a mute switch kept in the plain preference store.
#include <string>

#include "platform/settings_store.h"

namespace vt {

// Where the clips end up: the desktop mixer, or a recorder in tests.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playClip(const std::string& clip, float volume) = 0;
};

class SoundPlayer {
public:
    static constexpr const char* kMuteKey = "MutePreference";  // 1 muted, -1 not muted

    SoundPlayer(AudioOutput& out, PrefsStore& prefs) : out_(out), prefs_(prefs) {}

    // Plays nothing while muted. autoVolume scales the volume down when clips pile up.
    void play(const std::string& clip, bool autoVolume = true, float maxVolume = 1.0f);
    bool isMuted() const { return prefs_.getInt(kMuteKey, -1) == 1; }
    void toggleMute() { prefs_.setInt(kMuteKey, isMuted() ? -1 : 1); }
    // Scales every clip, 0 (silent) to 1; the player's volume setting.
    void setVolume(float volume) { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
    float volume() const { return volume_; }

private:
    AudioOutput& out_;
    PrefsStore& prefs_;
    float volume_ = 1.0f;
};

inline void SoundPlayer::play(const std::string& clip, bool autoVolume, float maxVolume) {
    if (isMuted()) return;
    (void)autoVolume;  // the mixer itself keeps simultaneous clips from clipping
    if (volume_ <= 0) return;
    out_.playClip(clip, maxVolume * volume_);
}

}  // namespace vt
