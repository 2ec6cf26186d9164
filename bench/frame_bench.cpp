// One headless frame of the game: the first level in play with its pieces waiting and nothing moving
// (what every frame costs when the window does run, a held pointer for instance), and the same
// level while a piece is dragged round the board. The goal is under 5 us a frame at rest. With the
// desktop front end, also the window's check whether a frame needs drawing at all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/scene.h"
#ifdef VT_BENCH_DESKTOP
#include "render/frame_signature.h"
#endif
#include "levelplay/game_controller.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Level {
    vt::TestPlatform tp;
    vt::DirResources shipped{VT_SOURCE_DATA_DIR};
    std::unique_ptr<vt::Scene> scene;
    vt::GameSceneRefs refs;
    Level() {
        tp.platform().resources = &shipped;
        scene = std::make_unique<vt::Scene>(tp.platform());
        scene->setScreenSize({540.0f, 960.0f});
        refs = vt::buildGameScene(*scene);
        scene->load();
        while (scene->time() < 1.0) scene->frame(kFrame);
        scene->input().pressWidget("playButton");
        while (scene->time() < 9.0) scene->frame(kFrame);  // the columns have risen, the hand rests
    }
};

void BM_LevelFrameAtRest(benchmark::State& state) {
    Level g;
    if (!g.refs.controller->isPlaying) state.SkipWithError("the level did not start");
    for (auto _ : state) g.scene->frame(kFrame);
    state.counters["objects"] = static_cast<double>(g.scene->objects().size());
}
BENCHMARK(BM_LevelFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameDragging(benchmark::State& state) {
    Level g;
    vt::PieceSet pieces = vt::PieceSet::parse(*g.shipped.load("pieces")).value();
    vt::DragPlan plan = vt::planLevelSolution(pieces, *g.shipped.load("Levels/level0"), g.scene->screenSize());
    if (!plan.error.empty() || plan.drags.empty()) {
        state.SkipWithError("no drag");
        return;
    }
    const vt::Drag& d = plan.drags.front();
    g.scene->input().pointerPress(d.press);
    g.scene->frame(kFrame);
    float k = 0;
    for (auto _ : state) {
        // Round and round between the piece's slot and its cell, never released.
        float u = 0.5f - 0.5f * std::cos(k += 0.05f);
        g.scene->input().pointerMove(d.press + (d.release - d.press) * u);
        g.scene->frame(kFrame);
    }
}
BENCHMARK(BM_LevelFrameDragging)->Unit(benchmark::kMicrosecond);

#ifdef VT_BENCH_DESKTOP
// What a redraw decision costs in the level (350 objects) when the window runs frames.
void BM_RedrawCheck(benchmark::State& state) {
    Level g;
    for (auto _ : state) benchmark::DoNotOptimize(vt::frameSignature(*g.scene, g.scene->screenSize()));
}
BENCHMARK(BM_RedrawCheck)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
