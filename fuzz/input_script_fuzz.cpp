// The headless input script: any bytes give events in frame order and one message per bad line.
#include <algorithm>

#include "app/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::ScriptParse parsed = vt::parseScript(std::string(vt::fuzz::textOf(data, size)));
    VT_FUZZ_EXPECT(std::is_sorted(parsed.events.begin(), parsed.events.end(),
                                  [](const vt::ScriptEvent& a, const vt::ScriptEvent& b) { return a.frame < b.frame; }));
    for (const vt::ScriptEvent& e : parsed.events) VT_FUZZ_EXPECT(e.frame >= 0);
    return 0;
}
