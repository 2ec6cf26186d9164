#include "levelplay/player_stats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/calendar.h"

namespace vt {

namespace {

// Consecutive members of a set of numbers ending at last or at last - 1.
int runEndingAt(const std::set<int64_t>& s, int64_t last) {
    if (!s.count(last)) --last;
    int n = 0;
    while (s.count(last - n)) ++n;
    return n;
}

std::string keyOf(int32_t level) {
    if (level == PlayerStats::kDaily) return "daily";
    if (level == PlayerStats::kWeekly) return "weekly";
    return std::to_string(level);
}

}  // namespace

TextResult<PlayerStats> PlayerStats::parse(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return TextResult<PlayerStats>::failure("the statistics are not a JSON object");
    PlayerStats s;
    auto count = [](const nlohmann::json& o, const char* k) -> std::optional<int> {
        if (!o.contains(k)) return 0;
        const auto& v = o[k];
        if (!v.is_number_integer() || v < 0 || v > 1'000'000'000) return std::nullopt;
        return v.get<int>();
    };
    if (j.contains("levels")) {
        if (!j["levels"].is_object()) return TextResult<PlayerStats>::failure("\"levels\" is not an object");
        for (const auto& [key, o] : j["levels"].items()) {
            int32_t index = 0;
            if (key == "daily")
                index = kDaily;
            else if (key == "weekly")
                index = kWeekly;
            else if (!key.empty() && key.size() < 9 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
                index = std::stoi(key);
            else
                return TextResult<PlayerStats>::failure("level key \"" + key + "\" is not a level");
            if (!o.is_object()) return TextResult<PlayerStats>::failure("level " + key + " is not an object");
            LevelRecord r;
            auto solves = count(o, "solves"), moves = count(o, "fewestMoves"), fewest = count(o, "fewestHints"),
                 hints = count(o, "hints");
            bool timeOk = !o.contains("bestSeconds") ||
                          (o["bestSeconds"].is_number() && o["bestSeconds"].get<double>() >= 0 &&
                           std::isfinite(o["bestSeconds"].get<double>()));
            if (!solves || !moves || !fewest || !hints || !timeOk)
                return TextResult<PlayerStats>::failure("level " + key + " has a value that is not a count");
            r.solves = *solves;
            r.fewestMoves = *moves;
            r.fewestHints = *fewest;
            r.hints = *hints;
            r.bestSeconds = o.contains("bestSeconds") ? o["bestSeconds"].get<double>() : 0.0;
            s.levels_[index] = r;
        }
    }
    if (j.contains("days")) {
        if (!j["days"].is_array()) return TextResult<PlayerStats>::failure("\"days\" is not a list");
        for (const auto& d : j["days"]) {
            if (!d.is_number_integer()) return TextResult<PlayerStats>::failure("a day is not a day number");
            s.days_.insert(d.get<int64_t>());
        }
    }
    return TextResult<PlayerStats>::success(std::move(s));
}

std::string PlayerStats::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [index, r] : levels_)
        levels[keyOf(index)] = {{"solves", r.solves}, {"bestSeconds", r.bestSeconds}, {"fewestMoves", r.fewestMoves},
                                {"fewestHints", r.fewestHints}, {"hints", r.hints}};
    j["levels"] = levels;
    j["days"] = nlohmann::json(std::vector<int64_t>(days_.begin(), days_.end()));
    return j.dump(1) + "\n";
}

void PlayerStats::recordSolve(int32_t index, double seconds, int moves, int hints, int64_t day) {
    LevelRecord& r = levels_[index];
    if (r.solves == 0 || seconds < r.bestSeconds) r.bestSeconds = seconds;
    if (r.solves == 0 || moves < r.fewestMoves) r.fewestMoves = moves;
    if (r.solves == 0 || hints < r.fewestHints) r.fewestHints = hints;
    r.hints += hints;
    ++r.solves;
    days_.insert(day);
}

const LevelRecord* PlayerStats::level(int32_t index) const {
    auto it = levels_.find(index);
    return it == levels_.end() ? nullptr : &it->second;
}

int PlayerStats::solvedLevels() const {
    return static_cast<int>(std::count_if(levels_.begin(), levels_.end(), [](const auto& e) { return e.first >= 0; }));
}

int PlayerStats::totalSolves() const {
    int n = 0;
    for (const auto& [index, r] : levels_) n += r.solves;
    return n;
}

int PlayerStats::totalHints() const {
    int n = 0;
    for (const auto& [index, r] : levels_) n += r.hints;
    return n;
}

int PlayerStats::dailyStreak(int64_t today) const { return runEndingAt(days_, today); }

int PlayerStats::weeklyStreak(int64_t today) const {
    std::set<int64_t> weeks;
    for (int64_t d : days_) weeks.insert(weekOfDay(d));
    return runEndingAt(weeks, weekOfDay(today));
}

}  // namespace vt
