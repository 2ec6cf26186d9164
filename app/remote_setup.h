#pragma once
// Chooses where the remote configuration comes from: the URL of --remote-config, else the one in the
// preferences ("remoteConfigUrl"), else the built-in daily and weekly puzzles of today (or of --date).
#include <optional>
#include <string>

#include "levelgen/daily_puzzles.h"
#include "levelmodel/piece_set.h"
#include "platform/local/remote_source.h"

namespace vt {

class LocalPlatform;

struct RemoteSetup {
    std::optional<std::string> url;   // --remote-config
    std::optional<std::string> date;  // --date, already checked
};

void setUpRemoteConfig(LocalPlatform& local, const RemoteSetup& setup);

// Answers a fetch with today's puzzles (or those of a fixed date). Runs on the remote
// configuration's worker thread; the answer is not remembered, it is made again at every start.
RemoteSource builtInPuzzleSource(PieceSet pieces, std::optional<CalendarDate> fixedDate);

}  // namespace vt
