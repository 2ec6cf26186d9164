#pragma once
// The game's command line.
#include <optional>
#include <string>

namespace vt {

struct Options {
    bool headless = false;
    std::optional<long long> frames;     // headless: stop after this many frames
    std::optional<double> seconds;       // headless: stop after this much game time
    std::optional<std::string> dataDir;  // where the player's files are kept
    std::optional<std::string> script;   // headless input script
    unsigned long long seed = 1;
    int screenW = 540;
    int screenH = 960;
    std::optional<std::string> window;  // desktop window size "WxH"
    bool fullscreen = false;
    std::optional<std::string> screenshot;  // desktop: write a PNG of this frame...
    long long screenshotFrame = 0;          // ...after this many frames (0: at exit)
    // The local online services: how long their answers take, whether the games service refuses the
    // sign-in, and the status the cloud SDK's dependency check reports (a name of that status table).
    long long servicesLatencyMs = 50;
    bool gamesOffline = false;
    std::optional<std::string> cloudStatus;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(int argc, const char* const* argv);
std::string usageText();

}  // namespace vt
