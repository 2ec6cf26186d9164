/*
 * Turns the command line into an Options value, or into one message that says what is wrong with
 * it. parseOptions walks the arguments, looks each up in a table of rules and hands the matching
 * rule a callback that fetches the option's value. The rule checks that value and either stores it
 * in Options or returns the message. The rules share the strict number readers, so a bad format is
 * refused alike for all numeric options. Parsing ends at the first error, and the one check that
 * involves two options waits until the arguments have all been read.
 */
#include "app/options.h"

#include "platform/cloud_sdk.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "levelgen/daily_puzzles.h"

namespace vt {

namespace {

// 10,000,000 seconds at 60 frames each give 600,000,000 frames, so --frames and --seconds allow
// runs of the same length.
constexpr long long kMaxFrames = static_cast<long long>(kMaxSeconds) * 60;
// A whole-number copy of the limit for the error text: std::to_string of the double would print
// 10000000.000000.
constexpr long long kMaxSecondsWhole = static_cast<long long>(kMaxSeconds);

// Splits at the first 'x', so "540x960" gives 540 and 960. A second 'x' lands in the height text,
// which readWholeNumber then refuses. w and h are written once both halves are good, so a refused
// size leaves the caller's values as they were.
bool parseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto width = readWholeNumber(s.substr(0, x), 1, 16384);
    auto height = readWholeNumber(s.substr(x + 1), 1, 16384);
    if (!width || !height) return false;
    // The range of 1 to 16384 checked above makes the narrowing to int lossless.
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

}  // namespace

// Converts first and checks the range afterwards, so a caller learns that the text was refused but
// not whether its form or its size was the reason.
std::optional<long long> readWholeNumber(std::string_view text, long long min, long long max) {
    // from_chars alone already refuses spaces, '+' and hex; it is asked for the whole text.
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for long long comes back as an error code. "12a" converts to 12 without an
    // error but stops at the 'a', so the pointer test is what refuses it.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    // Both ends are allowed. "-1" is a valid number up to here and is refused by a min of 0.
    if (value < min || value > max) return std::nullopt;
    return value;
}

// For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of wrapping
// round to a huge value. 18446744073709551615 is the last number taken; one more is an overflow
// error.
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
    // A sign, a space or a letter ends the reading here, which is how "1e5", "-2" and "inf" are
    // refused.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // The digit count is tested first, so front() is not reached for an empty text. ".5", "." and
    // "1.2.3" are refused here, while "3." goes on and reads as 3.
    if (digits == 0 || points > 1 || text.front() == '.') return std::nullopt;
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    // Written as a negation so that a value which compares false with everything, as a NaN does,
    // would be refused too.
    if (!(value >= min && value <= max)) return std::nullopt;
    return value;
}

// The defaults in this text (540x960, seed 1, 50 ms) are typed by hand and repeat the initial
// values in Options. Nothing ties the text to the rule table either: a new option needs a line
// here and a rule there.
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

namespace {

// What one option does with its value: nothing returned when it was accepted, else the message.
// Each option is a function of its own, so that each stays short and is checked on its own.
using NextValue = std::function<bool(std::string&)>;
using OptionRule = std::optional<std::string> (*)(Options&, const NextValue&);

// Returns the empty optional that means "accepted", so that a flag's rule fits in one expression.
std::optional<std::string> setFlag(bool& flag) {
    flag = true;
    return std::nullopt;
}

// Serves the options whose text is kept as given. A missing value and an empty one, as in
// "--script=", get the same message, and the field keeps what it held. When an option is repeated,
// the last value wins.
std::optional<std::string> setText(std::optional<std::string>& field, const NextValue& next, const char* message) {
    std::string v;
    if (!next(v) || v.empty()) return message;
    field = v;
    return std::nullopt;
}

// The table is built at the first call and the same object is returned afterwards. parseOptions
// relies on that: it takes begin() and end() from separate calls and compares the iterators. The
// lambdas capture nothing, which lets them convert to the plain function pointers of OptionRule.
const std::vector<std::pair<std::string_view, OptionRule>>& optionRules() {
    static const std::vector<std::pair<std::string_view, OptionRule>> rules = {
        {"--help", [](Options& o, const NextValue&) { return setFlag(o.help); }},
        {"-h", [](Options& o, const NextValue&) { return setFlag(o.help); }},
        {"--version", [](Options& o, const NextValue&) { return setFlag(o.version); }},
        {"--verbose", [](Options& o, const NextValue&) { return setFlag(o.verbose); }},
        {"--headless", [](Options& o, const NextValue&) { return setFlag(o.headless); }},
        {"--fullscreen", [](Options& o, const NextValue&) { return setFlag(o.fullscreen); }},
        {"--games-offline", [](Options& o, const NextValue&) { return setFlag(o.gamesOffline); }},
        {"--copy-data", [](Options& o, const NextValue&) { return setFlag(o.copyData); }},
        {"--frames",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // next must succeed before v is read. Its failure and a refused number both end as
             // nullopt and share one message. 0 is accepted, and the optional field keeps it apart
             // from "not given".
             std::optional<long long> n = next(v) ? readWholeNumber(v, 0, kMaxFrames) : std::nullopt;
             if (!n) return "--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames);
             o.frames = n;
             return std::nullopt;
         }},
        {"--seconds",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             std::optional<double> s = next(v) ? readDecimal(v, 0, kMaxSeconds) : std::nullopt;
             if (!s)
                 return "--seconds needs a number of seconds from 0 to " + std::to_string(kMaxSecondsWhole) +
                        ", like 10 or 2.5";
             o.seconds = s;
             return std::nullopt;
         }},
        {"--data-dir", [](Options& o, const NextValue& next) { return setText(o.dataDir, next, "--data-dir needs a folder"); }},
        {"--script", [](Options& o, const NextValue& next) { return setText(o.script, next, "--script needs a file"); }},
        {"--remote-config",
         [](Options& o, const NextValue& next) { return setText(o.remoteConfig, next, "--remote-config needs a URL"); }},
        {"--scene",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // The names must match exactly; an empty value or "Run" gets the message.
             if (!next(v) || (v != "puzzle" && v != "run")) return "--scene needs puzzle or run";
             o.scene = v;
             return std::nullopt;
         }},
        {"--date",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // The parsed date serves as a check and is dropped. Options keeps the text, and
             // setUpRemoteConfig parses it again.
             if (!next(v) || !parseCalendarDate(v)) return "--date needs a date like 2026-12-23";
             o.date = v;
             return std::nullopt;
         }},
        {"--screenshot",
         [](Options& o, const NextValue& next) { return setText(o.screenshot, next, "--screenshot needs a file"); }},
        {"--seed",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // The seed may use all 64 bits. readWholeNumber would stop at the largest long long,
             // about half of that range.
             std::optional<unsigned long long> seed = next(v) ? readUnsignedNumber(v) : std::nullopt;
             if (!seed) return "--seed needs a whole number from 0";
             o.seed = *seed;
             return std::nullopt;
         }},
        {"--screen",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // Writes straight into the options, which works because parseSize leaves both fields
             // alone when it refuses the text.
             if (!next(v) || !parseSize(v, o.screenW, o.screenH)) return "--screen needs a size like 540x960";
             return std::nullopt;
         }},
        {"--window",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // w and h exist for the check alone; the option is stored as the text that was typed.
             int w = 0, h = 0;
             if (!next(v) || !parseSize(v, w, h)) return "--window needs a size like 540x960";
             o.window = v;
             return std::nullopt;
         }},
        {"--games-sign-in-delay",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // 600000 milliseconds are ten minutes, the same limit as for --services-latency.
             std::optional<long long> delay = next(v) ? readWholeNumber(v, 0, 600000) : std::nullopt;
             if (!delay) return "--games-sign-in-delay needs a whole number of milliseconds from 0 to 600000";
             o.gamesSignInDelayMs = *delay;
             return std::nullopt;
         }},
        {"--screenshot-frame",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // 0 is a valid value here: it is the field's default and means the screenshot is
             // taken at exit.
             std::optional<long long> frame = next(v) ? readWholeNumber(v, 0, kMaxFrames) : std::nullopt;
             if (!frame) return "--screenshot-frame needs a whole number of frames from 0";
             o.screenshotFrame = *frame;
             return std::nullopt;
         }},
        {"--services-latency",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             std::optional<long long> latency = next(v) ? readWholeNumber(v, 0, 600000) : std::nullopt;
             if (!latency) return "--services-latency needs a whole number of milliseconds from 0 to 600000";
             o.servicesLatencyMs = *latency;
             return std::nullopt;
         }},
        {"--cloud-status",
         [](Options& o, const NextValue& next) -> std::optional<std::string> {
             std::string v;
             // The lookup proves that the name is known, but the name itself is stored, not the
             // status it stands for.
             if (!next(v) || !dependencyStatusFromName(v))
                 return "--cloud-status needs a status name such as Available or UnavailableOther";
             o.cloudStatus = v;
             return std::nullopt;
         }},
    };
    return rules;
}

}  // namespace

// Fills r.options as it goes, so after an error it still holds what the earlier arguments set. A
// caller must look at r.error before using the options. argv[0], the program's name, is skipped.
ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        // Arguments that begin with two dashes are cut at their first '='. "--seed=7" becomes
        // "--seed" with the value "7", and "--script=a=b" keeps "a=b" as its value. "-h" is left
        // whole.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        // Gives the inline value if there is one, else the following argument. i is captured by
        // reference, so taking "7" from "--seed 7" moves the loop onto it and the loop's own ++i
        // then steps past it. A rule must therefore call this at most once.
        NextValue next = [&](std::string& out) {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        auto rule = std::find_if(optionRules().begin(), optionRules().end(), [&](const auto& p) { return p.first == arg; });
        // By now arg has lost its inline value, so "--foo=3" is reported as "unknown option
        // --foo".
        std::optional<std::string> error =
            rule == optionRules().end() ? std::optional<std::string>("unknown option " + arg) : rule->second(r.options, next);
        if (error) {
            r.error = *error;
            return r;
        }
    }
    // Tested after the loop so that --copy-data and --headless may come in either order.
    if (r.options.copyData && !r.options.headless) {
        r.error = "--copy-data is for --headless runs";
        return r;
    }
    return r;
}

}  // namespace vt
