#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <string_view>

namespace vt {

struct Options {
    bool headless = false;
    std::optional<long long> frames;     // headless: stop after this many frames
    std::optional<double> seconds;       // headless: stop after this much game time
    std::optional<std::string> dataDir;  // where the player's files are kept
    bool copyData = false;               // headless: run on a private copy of the data folder
    std::optional<std::string> script;   // headless input script
    unsigned long long seed = 1;
    int screenW = 540;
    int screenH = 960;
    std::string scene = "puzzle";       // the scene in front at start: "puzzle" or "run"
    std::optional<std::string> window;  // desktop window size "WxH"
    bool fullscreen = false;
    std::optional<std::string> screenshot;  // desktop: write a PNG of this frame...
    long long screenshotFrame = 0;          // ...after this many frames (0: at exit)
    bool verbose = false;  // the libraries' own messages and the log on stderr, in a window too
    std::optional<std::string> remoteConfig;  // URL of the remote configuration document
    std::optional<std::string> date;          // YYYY-MM-DD: the day whose built-in puzzles are played and the streaks count
    // The local online services: how long their answers take, whether the games service refuses the
    // sign-in, and the status the cloud SDK's dependency check reports (a name of that status table).
    long long servicesLatencyMs = 50;
    bool gamesOffline = false;
    long long gamesSignInDelayMs = 0;
    std::optional<std::string> cloudStatus;
    bool help = false;
    bool version = false;
};

// The longest headless run --seconds accepts (about 115 days of game time); at 60 frames a second its
// frame count stays far inside a long long.
inline constexpr double kMaxSeconds = 1e7;

// Strict readers for option values. Every option that takes a number reads it with one of these, so all
// of them refuse the same things: white space, a '+', hexadecimal, exponents, "inf" and "nan", a value
// out of the range, anything after the number. Each gives nullopt on refusal.
// Decimal digits with an optional leading '-', within [min, max].
std::optional<long long> readWholeNumber(std::string_view text, long long min, long long max);
// Decimal digits only, the whole unsigned 64-bit range.
std::optional<unsigned long long> readUnsignedNumber(std::string_view text);
// Digits with an optional fraction ("12", "0.5", "3."), no sign, within [min, max].
std::optional<double> readDecimal(std::string_view text, double min, double max);

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(int argc, const char* const* argv);
std::string usageText();

}  // namespace vt
