// The ground-strip run left to itself for 100,000 frames (obstacles and items keep crossing the
// strip and leaving the view): the time of one frame, and whether the objects and the resident
// memory stay flat. Goals: rss_growth_kb near 0 and objects_late equal to objects_early.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "scenes/run_scene.h"
#include "platform/platform.h"

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

void BM_RunFrames(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto scene = std::make_unique<vt::Scene>(vt::Platform{}, 7);
        scene->setScreenSize({540, 960});
        vt::buildRunScene(*scene, {});
        scene->load();
        size_t early = 0, late = 0;
        long rssEarly = 0;
        for (int f = 1; f <= frames; ++f) {
            scene->frame(1.0 / 60.0);
            size_t n = scene->objects().size();
            if (f <= frames / 5) early = std::max(early, n);
            if (f > frames - frames / 10) late = std::max(late, n);
            if (f == frames / 10) rssEarly = residentKb();
        }
        state.counters["objects_early"] = static_cast<double>(early);
        state.counters["objects_late"] = static_cast<double>(late);
        state.counters["rss_growth_kb"] = static_cast<double>(residentKb() - rssEarly);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_RunFrames)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
