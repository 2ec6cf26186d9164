#pragma once
// Configured values the game is built with: games-service ids, links and ad settings.
namespace vt::config {

inline constexpr const char* kGamesIdPrefix = "CgkIvoxtg";  // 9 characters, first part of every id
inline constexpr const char* kAchievementBaseUrl = "https://voxtangle.example/Voxtangle/achievements/";
inline constexpr const char* kBragLink = "https://voxtangle.example/get";
inline constexpr const char* kDownloadLink = "https://voxtangle.example/download";
inline constexpr const char* kInviteLink = "https://voxtangle.example/invite";
inline constexpr const char* kStorePageUrl = "https://voxtangle.example/store";
inline constexpr const char* kPrivacyPageUrl = "https://voxtangle.example/privacy";
inline constexpr const char* kAdsGameId = "3141592";  // 7 decimal digits

}  // namespace vt::config
