#include "screens/games_catalogue.h"

#include <string>

#include "levelmodel/game_config.h"
#include "levelmodel/gpgs_ids.h"

namespace vt {

GamesCatalogue gamesCatalogue() {
    auto id = [](const char* suffix) { return std::string(config::kGamesIdPrefix) + suffix; };
    namespace ids = GPGSIds;
    GamesCatalogue c;
    c.leaderboards = {
        {id(ids::leaderboard_leaderboard), "Levels unlocked"},
        {id(ids::leaderboard_daily_puzzles), "Daily puzzles"},
        {id(ids::leaderboard_impossible_puzzle_hof), "Weekly puzzles"},
    };
    c.achievements = {
        {id(ids::achievement_first_puzzle_unlocked), "First puzzle unlocked"},
        {id(ids::achievement_on_the_right_way), "On the right way"},
        {id(ids::achievement_ready_for_the_challenge), "Ready for the challenge"},
        {id(ids::achievement_level_easy_mastered), "Easy levels mastered"},
        {id(ids::achievement_50_levels_unlocked), "50 levels unlocked"},
        {id(ids::achievement_level_medium_mastered), "Medium levels mastered"},
        {id(ids::achievement_you_rulez), "You rulez"},
        {id(ids::achievement_one_hundred), "One hundred"},
        {id(ids::achievement_half_mile), "Half mile"},
        {id(ids::achievement_one_thousand), "One thousand"},
        {id(ids::achievement_your_daily_brain_workout), "Your daily brain workout"},
        {id(ids::achievement_voxtangle_genius), "Voxtangle genius"},
    };
    c.events = {id(ids::event_maincourse), id(ids::event_puzzleoftheday), id(ids::event_puzzleoftheweek)};
    return c;
}

}  // namespace vt
