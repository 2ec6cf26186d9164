#pragma once
// Every key the game keeps between runs, in one place.
namespace vt::keys {

// Stored settings (encrypted).
inline constexpr const char* kLevel = "level";              // levelUnlocked; saved at each unlock
inline constexpr const char* kGamePlayed = "gameplayed";    // level starts, ever; not saved by itself
inline constexpr const char* kWeeklyLevel = "weeklylevel";  // weekly puzzles completed
inline constexpr const char* kDailyLevel = "dailylevel";    // daily puzzles completed

// Plain settings store.
inline constexpr const char* kAppRated = "APPRATED";            // "true" once the player rated
inline constexpr const char* kMutePreference = "MutePreference";  // 1 muted, -1 not muted

}  // namespace vt::keys
