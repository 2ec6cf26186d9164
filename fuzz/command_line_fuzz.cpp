// The game's command line: the input split at NUL bytes is the argument list; any list gives options or
// one message, never both.
#include <vector>

#include "app/options.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = vt::fuzz::textOf(data, size);
    std::vector<std::string> words{"voxtangle"};
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    vt::ParseResult parsed = vt::parseOptions(static_cast<int>(argv.size()), argv.data());
    if (parsed.error.empty()) {
        const vt::Options& o = parsed.options;
        VT_FUZZ_EXPECT(o.screenW > 0 && o.screenH > 0);
        if (o.frames) VT_FUZZ_EXPECT(*o.frames >= 0);
        if (o.seconds) VT_FUZZ_EXPECT(*o.seconds >= 0 && *o.seconds <= vt::kMaxSeconds);
    }
    return 0;
}
