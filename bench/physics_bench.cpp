// One physics step over a field of box volumes: the world boxes, the broad phase, the exact tests
// and the overlap reports. The goal is under 0.2 ms a step for 1,000 volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/physics_world.h"
#include "engine/scene.h"

namespace {

struct Listener final : vt::BehaviourBase<Listener> {
    long long heard = 0;
    void onOverlap(const vt::Overlap&) override { ++heard; }
};

// Pieces of five blocks under a body, spread over a table with as many volumes per area as the
// puzzle board has, so that a few percent of them overlap something.
std::unique_ptr<vt::Scene> makeField(int volumes) {
    auto scene = std::make_unique<vt::Scene>(vt::Platform{});
    std::mt19937 rng(42);
    const float side = 3.2f * std::sqrt(static_cast<float>(volumes));
    std::uniform_real_distribution<float> pos(0.0f, side);
    for (int made = 0; made < volumes;) {
        vt::SceneObject& piece = scene->create("piece");
        piece.setLocalPosition({std::floor(pos(rng)), 1.0f, std::floor(pos(rng))});
        piece.add<vt::Body>();
        piece.add<Listener>();
        for (int k = 0; k < 5 && made < volumes; ++k, ++made) {
            vt::SceneObject& block = scene->create("block", &piece);
            block.setLocalPosition({static_cast<float>(k % 3), 0.0f, static_cast<float>(k / 3)});
            block.add<vt::BoxVolume>().size = vt::Vec3(0.9f);
        }
    }
    scene->load();
    return scene;
}

void BM_PhysicsStep(benchmark::State& state) {
    auto scene = makeField(static_cast<int>(state.range(0)));
    size_t pairs = scene->physics().overlappingPairs().size();
    for (auto _ : state) scene->physics().step(*scene);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(250)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_Pick(benchmark::State& state) {
    auto scene = makeField(1000);
    vt::SceneObject& cam = scene->create("camera");
    cam.setLocalPosition({50, 40, 80});
    auto& c = cam.add<vt::Camera>();
    c.main = true;
    c.orthographicSize = 60;
    c.aimAt({50, 0, 50});
    for (auto _ : state) benchmark::DoNotOptimize(scene->physics().pick(*scene, {270, 480}));
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
