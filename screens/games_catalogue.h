#pragma once
// What the games service is configured with for this game: its achievements, leaderboards and events,
// with the names its screen shows, in the order the screen lists them.
#include "platform/games_screen.h"

namespace vt {

GamesCatalogue gamesCatalogue();

}  // namespace vt
