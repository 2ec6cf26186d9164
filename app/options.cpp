#include "app/options.h"

#include "platform/cloud_sdk.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace vt {

namespace {

bool parseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() && b.ptr == s.data() + s.size() &&
           w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

template <class T>
bool parseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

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
           "  --frames N         headless: stop after N frames\n"
           "  --seconds S        headless: stop after S seconds of game time\n"
           "  --script FILE      headless: input events by frame (see README)\n"
           "  --seed N           seed of the random numbers (default 1)\n"
           "  --screen WxH       headless: virtual screen size (default 540x960)\n"
           "  --services-latency MS  the local online services answer after MS milliseconds (default 50)\n"
           "  --games-offline    the games service refuses the sign-in\n"
           "  --cloud-status NAME  the cloud SDK's dependency check reports NAME (e.g. UnavailableOther)\n"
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
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--frames") {
            long long n = 0;
            if (!next(v) || !parseNumber(v, n) || n < 0) return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!next(v) || !parseSeconds(v, s)) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (arg == "--data-dir") {
            if (!next(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (arg == "--script") {
            if (!next(v) || v.empty()) return fail("--script needs a file");
            o.script = v;
        } else if (arg == "--seed") {
            if (!next(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number");
        } else if (arg == "--screen") {
            if (!next(v) || !parseSize(v, o.screenW, o.screenH)) return fail("--screen needs a size like 540x960");
        } else if (arg == "--window") {
            int w = 0, h = 0;
            if (!next(v) || !parseSize(v, w, h)) return fail("--window needs a size like 540x960");
            o.window = v;
        } else if (arg == "--screenshot") {
            if (!next(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (arg == "--screenshot-frame") {
            if (!next(v) || !parseNumber(v, o.screenshotFrame) || o.screenshotFrame < 0)
                return fail("--screenshot-frame needs a whole number");
        } else if (arg == "--services-latency") {
            if (!next(v) || !parseNumber(v, o.servicesLatencyMs) || o.servicesLatencyMs < 0 ||
                o.servicesLatencyMs > 600000)
                return fail("--services-latency needs a whole number of milliseconds");
        } else if (arg == "--games-offline") {
            o.gamesOffline = true;
        } else if (arg == "--cloud-status") {
            if (!next(v) || !dependencyStatusFromName(v))
                return fail("--cloud-status needs a status name such as Available or UnavailableOther");
            o.cloudStatus = v;
        } else {
            return fail("unknown option " + arg);
        }
    }
    return r;
}

}  // namespace vt
