#pragma once
// Configured values the game is built with: games-service ids, links and ad settings.
namespace vt::config {

inline constexpr const char* kGamesIdPrefix = "CgkIvoxtg";  // 9 characters, first part of every id
// Every link the game opens or shares is on the project's address (set at build time: cmake
// -DVT_PROJECT_URL=https://.../), the one the package and the AppStream metainfo name too.
#ifndef VT_PROJECT_URL
#error "VT_PROJECT_URL is set by the build (CMakeLists.txt)"
#endif
inline constexpr const char* kProjectUrl = VT_PROJECT_URL;
inline constexpr const char* kAchievementBaseUrl = VT_PROJECT_URL "Voxtangle/achievements/";
inline constexpr const char* kBragLink = VT_PROJECT_URL "get";
inline constexpr const char* kDownloadLink = VT_PROJECT_URL "download";
inline constexpr const char* kInviteLink = VT_PROJECT_URL "invite";
inline constexpr const char* kStorePageUrl = VT_PROJECT_URL "store";
inline constexpr const char* kPrivacyPageUrl = VT_PROJECT_URL "privacy";
inline constexpr const char* kAdsGameId = "3141592";  // 7 decimal digits

}  // namespace vt::config
