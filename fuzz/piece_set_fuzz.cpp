// The piece set text: any bytes give a set or a message; every template of a set has its root block.
#include "fuzz/fuzz_support.h"
#include "levelmodel/piece_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::TextResult<vt::PieceSet> set = vt::PieceSet::parse(vt::fuzz::textOf(data, size));
    if (!set) {
        VT_FUZZ_EXPECT(!set.error().empty());
        return 0;
    }
    for (int k = 0; k < set->size(); ++k) {
        const auto& blocks = set->at(k).blocks;
        VT_FUZZ_EXPECT(!blocks.empty());
        bool hasRoot = false;
        for (const vt::BlockOffset& b : blocks) hasRoot = hasRoot || (b.x == 0 && b.z == 0);
        VT_FUZZ_EXPECT(hasRoot);
    }
    VT_FUZZ_EXPECT(!set->contains(set->size()) && !set->contains(-1));
    return 0;
}
