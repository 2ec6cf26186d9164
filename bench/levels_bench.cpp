// How long the level tools take: checking every shipped level (parse, piece rules, solution count
// up to two, the difficulty measure and its greedy fills) and the folder as a whole (numbering,
// look-alikes, the curve) should stay under a second on one core, so the check can run on every build.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/level_folder.h"
#include "levelgen/level_check.h"
#include "levelgen/level_generator.h"
#include "levelmodel/piece_set.h"
#include "platform/local/dir_resources.h"

namespace {

// The shipped texts are read once, outside the timing: the benchmark is about the check, not the disk.
const vt::PieceSet& shippedPieces() {
    static const vt::PieceSet set = vt::PieceSet::parse(vt::DirResources(VT_SOURCE_DATA_DIR).load("pieces").value_or("")).value();
    return set;
}

const std::vector<std::string>& shippedLevels() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (vt::NamedText& t : vt::DirResources(VT_SOURCE_DATA_DIR).list("Levels")) all.push_back(std::move(t.text));
        return all;
    }();
    return texts;
}

void BM_CheckShippedLevels(benchmark::State& state) {
    const std::vector<std::string>& texts = shippedLevels();
    const vt::PieceSet& pieces = shippedPieces();
    if (texts.empty()) {
        state.SkipWithError("no shipped levels found");
        return;
    }
    for (auto _ : state) {
        int unique = 0;
        for (const std::string& text : texts) unique += vt::checkLevelText(text, pieces).solutions == 1;
        benchmark::DoNotOptimize(unique);
        if (unique != static_cast<int>(texts.size())) state.SkipWithError("a shipped level is not unique");
    }
    state.counters["levels"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

// What `voxtangle-levels check` does: the folder read from disk, every level held to its place on
// the curve, the look-alikes and the hundreds.
void BM_CheckShippedFolder(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::path(VT_SOURCE_DATA_DIR) / "Levels";
    for (auto _ : state) {
        vt::FolderReport report = vt::checkLevelFolder(folder, shippedPieces());
        benchmark::DoNotOptimize(report.failures);
        if (report.failures != 0 || report.levels.empty()) state.SkipWithError("the shipped folder does not pass");
    }
}
BENCHMARK(BM_CheckShippedFolder)->Unit(benchmark::kMillisecond);

// One level at a difficulty given in percent.
void BM_GenerateLevel(benchmark::State& state) {
    const double difficulty = static_cast<double>(state.range(0)) / 100.0;
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(vt::generateLevel(shippedPieces(), seed++, difficulty));
}
BENCHMARK(BM_GenerateLevel)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
