#pragma once
// Chooses where the remote configuration comes from: the URL of --remote-config, else the one in the
// preferences ("remoteConfigUrl"), else the built-in daily and weekly puzzles of today (or of --date).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "levelgen/daily_puzzles.h"
#include "levelmodel/piece_set.h"
#include "platform/local/remote_source.h"

namespace vt {

class LocalPlatform;

// The daily and weekly puzzles of a date when something else made them already (the web page's
// worker), else nothing: the built-in source then makes them itself.
using MadePuzzles = std::function<std::optional<std::pair<std::string, std::string>>(const CalendarDate&)>;

struct RemoteSetup {
    std::optional<std::string> url;   // --remote-config
    std::optional<std::string> date;  // --date, already checked
    MadePuzzles madeElsewhere;        // may be empty
};

void setUpRemoteConfig(LocalPlatform& local, const RemoteSetup& setup);

// Answers a fetch with today's puzzles (or those of a fixed date). Runs on the remote
// configuration's worker thread; the answer is not remembered, it is made again at every start.
RemoteSource builtInPuzzleSource(PieceSet pieces, std::optional<CalendarDate> fixedDate, MadePuzzles madeElsewhere = {});

}  // namespace vt
