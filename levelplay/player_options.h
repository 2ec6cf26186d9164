#pragma once
// The player's settings of the game's own: sound volume, fullscreen, reduced motion, the
// colour-blind-safe feedback colours, and whether the first level's how-to-play hint was seen.
// Kept in the document "options", apart from the plain preferences and the stored settings, which
// keep exactly their keys ("MutePreference" stays the mute switch).
#include <string>
#include <string_view>

#include "common/text_result.h"

namespace vt {

struct PlayerOptions {
    static constexpr int kMaxVolume = 10;

    int volume = kMaxVolume;  // 0 .. kMaxVolume
    bool fullscreen = false;
    bool reducedMotion = false;
    bool colourBlind = false;
    bool tutorialSeen = false;

    // Unknown names are ignored (a newer game may write more); a known one of the wrong kind or
    // out of range fails the whole document.
    static TextResult<PlayerOptions> parse(std::string_view text);
    std::string toJson() const;
};

}  // namespace vt
