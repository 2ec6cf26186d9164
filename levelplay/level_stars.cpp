/*
 * Rates a solve and keeps the best rating per level in best_, which goes to and from JSON text.
 * Parsing fills a fresh object and hands it back only when the whole text holds, so one bad entry
 * leaves no partial result.
 */
#include "levelplay/level_stars.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vt {

int starsFor(int hints, int refused) {
    if (hints == 0 && refused == 0) return 3;
    if (hints <= 1 && refused <= kTwoStarRefusals) return 2;
    return 1;
}

TextResult<LevelStars> LevelStars::parse(std::string_view text) {
    // Malformed text gives a discarded value, which is no object, so the next test catches it too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return TextResult<LevelStars>::failure("the stars are not a JSON object");
    LevelStars s;
    if (!j.contains("levels")) return TextResult<LevelStars>::success(std::move(s));
    if (!j["levels"].is_object()) return TextResult<LevelStars>::failure("\"levels\" is not an object");
    for (const auto& [key, v] : j["levels"].items()) {
        // At most eight digits keep std::stoi within range, the largest key being 99999999.
        if (key.empty() || key.size() > 8 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return TextResult<LevelStars>::failure("level key \"" + key + "\" is not a level");
        if (!v.is_number_integer() || v < 1 || v > kMaxStars)
            return TextResult<LevelStars>::failure("level " + key + " has stars that are not 1 to 3");
        s.best_[std::stoi(key)] = v.get<int>();
    }
    return TextResult<LevelStars>::success(std::move(s));
}

std::string LevelStars::toJson() const {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [level, stars] : best_) levels[std::to_string(level)] = stars;
    nlohmann::json j = {{"levels", levels}};
    return j.dump(1) + "\n";
}

bool LevelStars::record(int32_t level, int stars) {
    if (level < 0) return false;
    stars = std::clamp(stars, 1, kMaxStars);
    // A new level starts at 0 here, so its first stars, at least 1 after the clamp, count as
    // better. With a best of 2, another 2 returns false and a 3 is kept.
    int& best = best_[level];
    if (stars <= best) return false;
    best = stars;
    return true;
}

int LevelStars::best(int32_t level) const {
    auto it = best_.find(level);
    return it == best_.end() ? 0 : it->second;
}

int LevelStars::total() const {
    int n = 0;
    for (const auto& [level, stars] : best_) n += stars;
    return n;
}

}  // namespace vt
