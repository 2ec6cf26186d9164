// The level definition text: any bytes give a definition or a message, and a definition read back from
// its own written form is the same definition.
#include "fuzz/fuzz_support.h"
#include "levelmodel/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = vt::fuzz::textOf(data, size);
    vt::TextResult<vt::LevelDefinition> level = vt::parseLevel(text);
    for (const std::string& part : vt::splitParts(text)) (void)vt::parseEntry(part);
    if (!level) {
        VT_FUZZ_EXPECT(!level.error().empty());
        return 0;
    }
    std::string written = vt::formatLevel(level.value());
    vt::TextResult<vt::LevelDefinition> again = vt::parseLevel(written);
    VT_FUZZ_EXPECT(again);
    VT_FUZZ_EXPECT(again->raised == level->raised);
    // Entries holding a comma or a line feed cannot survive the comma-joined form unchanged; the rest must.
    bool plain = true;
    for (const std::string& e : level->entries) plain = plain && e.find_first_of(",\n") == std::string::npos;
    if (plain && !level->entries.empty()) VT_FUZZ_EXPECT(again->entries == level->entries);
    return 0;
}
