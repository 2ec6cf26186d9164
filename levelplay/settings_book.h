#pragma once
// Holds the player's options, keeps them in their document and applies them: the sound volume,
// fullscreen, reduced motion (pieces jump instead of sliding and bouncing) and the colour-blind-safe
// landing colours (blue and orange instead of green and red). Also the reset of progress.
#include "engine/behaviour.h"
#include "levelplay/player_options.h"

namespace vt {

class SettingsBook final : public BehaviourBase<SettingsBook> {
public:

    void awake() override;
    void onDestroy() override;

    const PlayerOptions& options() const { return options_; }
    void setVolume(int volume);
    void setFullscreen(bool on);
    // The window's state (F11 toggles it too), or the option without a window.
    bool fullscreenNow() const;
    void setReducedMotion(bool on);
    void setColourBlind(bool on);
    void markTutorialSeen();
    // Back to the first level: the stored level and the controller's progress to 0, the statistics
    // forgotten. The options stay.
    void resetProgress();

    // Puts the options on every piece and piece template (called again for pieces made later).
    void applyToPieces();

private:
    void load();
    void save();
    void apply();

    PlayerOptions options_;
};

}  // namespace vt
