#pragma once
// Chooses where the remote configuration comes from: the URL of --remote-config, else the one in the
// preferences ("remoteConfigUrl"), else the built-in daily and weekly puzzles of today (or of --date).
#include <optional>
#include <string>

namespace vt {

class LocalPlatform;

struct RemoteSetup {
    std::optional<std::string> url;   // --remote-config
    std::optional<std::string> date;  // --date, already checked
};

void setUpRemoteConfig(LocalPlatform& local, const RemoteSetup& setup);

}  // namespace vt
