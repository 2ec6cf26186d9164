#include "levelplay/player_options.h"

#include <nlohmann/json.hpp>

namespace vt {

TextResult<PlayerOptions> PlayerOptions::parse(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return TextResult<PlayerOptions>::failure("the options are not a JSON object");
    PlayerOptions o;
    if (j.contains("volume")) {
        const auto& v = j["volume"];
        if (!v.is_number_integer() || v < 0 || v > kMaxVolume)
            return TextResult<PlayerOptions>::failure("\"volume\" is not a whole number from 0 to " + std::to_string(kMaxVolume));
        o.volume = v.get<int>();
    }
    for (auto [name, field] : {std::pair<const char*, bool*>{"fullscreen", &o.fullscreen},
                               {"reducedMotion", &o.reducedMotion},
                               {"colourBlind", &o.colourBlind},
                               {"tutorialSeen", &o.tutorialSeen}}) {
        if (!j.contains(name)) continue;
        if (!j[name].is_boolean()) return TextResult<PlayerOptions>::failure(std::string("\"") + name + "\" is not true or false");
        *field = j[name].get<bool>();
    }
    return TextResult<PlayerOptions>::success(o);
}

std::string PlayerOptions::toJson() const {
    nlohmann::json j = {{"volume", volume},
                        {"fullscreen", fullscreen},
                        {"reducedMotion", reducedMotion},
                        {"colourBlind", colourBlind},
                        {"tutorialSeen", tutorialSeen}};
    return j.dump(1) + "\n";
}

}  // namespace vt
