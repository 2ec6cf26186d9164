#pragma once
// The games service's own screen of leaderboards and achievements, as the service hands it to whoever
// draws it (on a desktop, widgets of the game's scene). The game never builds one; it only asks the
// service to show its screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct GamesOverview {
    struct Board {
        std::string id;
        std::string name;
        std::optional<int64_t> best;  // the player's best score, none before the first
        int64_t setAt = 0;            // when the best was set, seconds since 1970 (UTC)
    };
    struct Achievement {
        std::string id;
        std::string name;
        double percent = 0;  // 0 to 100
        bool completed = false;
    };
    bool signedIn = false;
    std::string playerName;
    std::string message;  // why there is nothing to show, when signed out
    std::vector<Board> leaderboards;
    std::vector<Achievement> achievements;
};

class GamesScreen {
public:
    virtual ~GamesScreen() = default;
    virtual void present(const GamesOverview& overview) = 0;
    // A short notice of the service's own over the game ("Signed in as ..."), unless the game's
    // configuration hides the service's pop-ups.
    virtual void popUp(const std::string& text) = 0;
};

// What the service knows: the achievements, leaderboards and events configured for the game, in the
// order the screen lists them. Ids the catalogue does not hold are refused.
struct GamesCatalogue {
    struct Entry {
        std::string id;
        std::string name;
    };
    std::vector<Entry> achievements;
    std::vector<Entry> leaderboards;
    std::vector<std::string> events;
};

}  // namespace vt
