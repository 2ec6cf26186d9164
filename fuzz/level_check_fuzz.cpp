// The level check on any text, with the shipped piece set: a report, never a crash or a hang; a level
// that passes has exactly one solution.
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "levelgen/level_check.h"

namespace {

const vt::PieceSet& shippedPieces() {
    static const vt::PieceSet pieces = [] {
        std::ifstream in(std::string(VT_SOURCE_DATA_DIR) + "/pieces.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        vt::TextResult<vt::PieceSet> set = vt::PieceSet::parse(text.str());
        if (!set) vt::fuzz::broken("the shipped piece set reads");
        return std::move(set).value();
    }();
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::LevelReport report = vt::checkLevelText(vt::fuzz::textOf(data, size), shippedPieces());
    if (report.passed()) VT_FUZZ_EXPECT(report.solutions == 1);
    return 0;
}
