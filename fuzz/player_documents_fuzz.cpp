// The player's own documents, stats.json, stars.json and options.json: any bytes read as a document or give a
// message (never half read), and a document written back reads back to the same text.
#include "fuzz/fuzz_support.h"
#include "levelplay/level_stars.h"
#include "levelplay/player_options.h"
#include "levelplay/player_stats.h"

namespace {

template <typename Document>
void roundTrip(std::string_view text) {
    auto parsed = Document::parse(text);
    if (!parsed) {
        VT_FUZZ_EXPECT(!parsed.error().empty());
        return;
    }
    const std::string written = parsed->toJson();
    auto again = Document::parse(written);
    VT_FUZZ_EXPECT(again.ok());
    VT_FUZZ_EXPECT(again->toJson() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = vt::fuzz::textOf(data, size);
    roundTrip<vt::PlayerStats>(text);
    roundTrip<vt::LevelStars>(text);
    roundTrip<vt::PlayerOptions>(text);
    return 0;
}
