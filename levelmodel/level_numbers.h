#pragma once
// The level indices with a meaning of their own. Numbered levels count from 0; the daily and the
// weekly puzzle have fixed indices far above them (their texts are the remote values "level6000"
// and "level6666"), and a numbered index from kSelfReplayFrom up replays itself rather than the
// level before it (PLAY AGAIN after such a level plays it again).
#include <cstdint>
#include <string>

namespace vt::levels {

inline constexpr int32_t kDaily = 6000;
inline constexpr int32_t kWeekly = 6666;
inline constexpr int32_t kSelfReplayFrom = 5001;

// The remote configuration key of a level's text.
inline std::string remoteKey(int32_t index) { return "level" + std::to_string(index); }

}  // namespace vt::levels
