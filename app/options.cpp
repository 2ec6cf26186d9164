#include "app/options.h"

#include "platform/cloud_sdk.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/daily_puzzles.h"

namespace vt {

namespace {

constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds) * 60;
constexpr long long kMaxSecondsWhole = static_cast<long long>(kMaxSeconds);

bool parseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto width = readWholeNumber(s.substr(0, x), 1, 16384);
    auto height = readWholeNumber(s.substr(x + 1), 1, 16384);
    if (!width || !height) return false;
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

}  // namespace

std::optional<long long> readWholeNumber(std::string_view text, long long min, long long max) {
    // from_chars alone already refuses spaces, '+' and hex; it is asked for the whole text.
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<unsigned long long> readUnsignedNumber(std::string_view text) {
    unsigned long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> readDecimal(std::string_view text, double min, double max) {
    // Only digits and one point get as far as the conversion, so the text cannot be read as hex, an
    // exponent or an infinity whatever the library would take.
    size_t digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1 || text.front() == '.') return std::nullopt;
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    if (!(value >= min && value <= max)) return std::nullopt;
    return value;
}

std::string usageText() {
    return "Usage: voxtangle [options]\n"
           "\n"
           "A block-placement puzzle: drag every piece onto the board.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR     keep the player's files in DIR (default $XDG_DATA_HOME/voxtangle)\n"
           "  --window WxH       window size in pixels (default 540x960, scaled to fit the display)\n"
           "  --fullscreen       start in fullscreen (F11 or Alt+Enter toggles)\n"
           "  --screenshot FILE  write a PNG of the window to FILE (at exit, or see --screenshot-frame)\n"
           "  --screenshot-frame N  take the screenshot after N frames\n"
           "  --headless         run without a window on a fixed 1/60 s frame, log to stderr\n"
           "  --copy-data        headless: play on a copy of the data folder, left as it was (it may be in use)\n"
           "  --frames N         headless: stop after N frames\n"
           "  --seconds S        headless: stop after S seconds of game time\n"
           "  --script FILE      headless: input events by frame (see README)\n"
           "  --seed N           seed of the random numbers (default 1)\n"
           "  --screen WxH       headless: virtual screen size (default 540x960)\n"
           "  --scene NAME       start in the puzzle (default) or in the ground-strip run (run)\n"
           "  --remote-config URL  fetch the remote configuration from URL (http, https or file)\n"
           "  --date YYYY-MM-DD  play the built-in daily and weekly puzzles of that day; the streaks count it as today\n"
           "  --services-latency MS  the local online services answer after MS milliseconds (default 50)\n"
           "  --games-offline    the games service refuses the sign-in\n"
           "  --games-sign-in-delay MS  the games sign-in takes MS milliseconds more (default 0)\n"
           "  --cloud-status NAME  the cloud SDK's dependency check reports NAME (e.g. UnavailableOther)\n"
           "  --verbose          also print the log and the system libraries' messages on stderr\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        auto next = [&](std::string& out) {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--frames") {
            if (!next(v) || !(o.frames = readWholeNumber(v, 0, kMaxFrames)))
                return fail("--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames));
        } else if (arg == "--seconds") {
            if (!next(v) || !(o.seconds = readDecimal(v, 0, kMaxSeconds)))
                return fail("--seconds needs a number of seconds from 0 to " + std::to_string(kMaxSecondsWhole) +
                            ", like 10 or 2.5");
        } else if (arg == "--data-dir") {
            if (!next(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (arg == "--script") {
            if (!next(v) || v.empty()) return fail("--script needs a file");
            o.script = v;
        } else if (arg == "--seed") {
            auto seed = next(v) ? readUnsignedNumber(v) : std::nullopt;
            if (!seed) return fail("--seed needs a whole number from 0");
            o.seed = *seed;
        } else if (arg == "--screen") {
            if (!next(v) || !parseSize(v, o.screenW, o.screenH)) return fail("--screen needs a size like 540x960");
        } else if (arg == "--scene") {
            if (!next(v) || (v != "puzzle" && v != "run")) return fail("--scene needs puzzle or run");
            o.scene = v;
        } else if (arg == "--window") {
            int w = 0, h = 0;
            if (!next(v) || !parseSize(v, w, h)) return fail("--window needs a size like 540x960");
            o.window = v;
        } else if (arg == "--screenshot") {
            if (!next(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (arg == "--screenshot-frame") {
            auto frame = next(v) ? readWholeNumber(v, 0, kMaxFrames) : std::nullopt;
            if (!frame) return fail("--screenshot-frame needs a whole number of frames from 0");
            o.screenshotFrame = *frame;
        } else if (arg == "--remote-config") {
            if (!next(v) || v.empty()) return fail("--remote-config needs a URL");
            o.remoteConfig = v;
        } else if (arg == "--date") {
            if (!next(v) || !parseCalendarDate(v)) return fail("--date needs a date like 2026-12-23");
            o.date = v;
        } else if (arg == "--services-latency") {
            auto latency = next(v) ? readWholeNumber(v, 0, 600000) : std::nullopt;
            if (!latency) return fail("--services-latency needs a whole number of milliseconds from 0 to 600000");
            o.servicesLatencyMs = *latency;
        } else if (arg == "--games-sign-in-delay") {
            auto delay = next(v) ? readWholeNumber(v, 0, 600000) : std::nullopt;
            if (!delay) return fail("--games-sign-in-delay needs a whole number of milliseconds from 0 to 600000");
            o.gamesSignInDelayMs = *delay;
        } else if (arg == "--games-offline") {
            o.gamesOffline = true;
        } else if (arg == "--copy-data") {
            o.copyData = true;
        } else if (arg == "--cloud-status") {
            if (!next(v) || !dependencyStatusFromName(v))
                return fail("--cloud-status needs a status name such as Available or UnavailableOther");
            o.cloudStatus = v;
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (o.copyData && !o.headless) return fail("--copy-data is for --headless runs");
    return r;
}

}  // namespace vt
