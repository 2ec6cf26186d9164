#pragma once
// The games-service ids: every id is the 9-character prefix GPLAYprefix followed by one of these
// 9-character suffixes. The values are configuration of the games service.
namespace vt::GPGSIds {

inline constexpr const char* event_maincourse = "CIMain001";
inline constexpr const char* event_puzzleoftheday = "CIDay0001";
inline constexpr const char* event_puzzleoftheweek = "CIWeek001";

inline constexpr const char* leaderboard_leaderboard = "CILbLevel";
inline constexpr const char* leaderboard_daily_puzzles = "CILbDaily";
inline constexpr const char* leaderboard_impossible_puzzle_hof = "CILbWeekH";

inline constexpr const char* achievement_first_puzzle_unlocked = "CIAch0001";
inline constexpr const char* achievement_on_the_right_way = "CIAch0006";
inline constexpr const char* achievement_ready_for_the_challenge = "CIAch0016";
inline constexpr const char* achievement_level_easy_mastered = "CIAch0036";
inline constexpr const char* achievement_50_levels_unlocked = "CIAch0050";
inline constexpr const char* achievement_level_medium_mastered = "CIAch0068";
inline constexpr const char* achievement_you_rulez = "CIAch0069";
inline constexpr const char* achievement_one_hundred = "CIAch0100";
inline constexpr const char* achievement_half_mile = "CIAch0500";
inline constexpr const char* achievement_one_thousand = "CIAch1000";
inline constexpr const char* achievement_voxtangle_genius = "CIAchWeek";
inline constexpr const char* achievement_your_daily_brain_workout = "CIAchDaiy";

}  // namespace vt::GPGSIds
