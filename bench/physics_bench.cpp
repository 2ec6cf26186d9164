// One physics step over a field of box volumes: the world boxes, the broad phase, the exact tests
// and the overlap reports. The goal is under 0.2 ms a step for 1,000 volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "platform/platform.h"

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

// The same field with a tenth of its volumes on the move (the game moves their pieces between
// steps, as a drag or a rise does) and the rest at rest. The goal is under 20 us a step for 1,000.
void BM_PhysicsStepMostAtRest(benchmark::State& state) {
    auto scene = makeField(static_cast<int>(state.range(0)));
    std::vector<vt::SceneObject*> moving;
    size_t movingVolumes = 0;
    const size_t wanted = static_cast<size_t>(state.range(0)) / 10;
    for (vt::SceneObject* o : scene->objects())
        if (o->name() == "piece" && movingVolumes < wanted) {
            moving.push_back(o);
            movingVolumes += o->children().size();
        }
    scene->physics().step(*scene);
    float sign = 1.0f;
    for (auto _ : state) {
        sign = -sign;
        for (vt::SceneObject* o : moving) o->setLocalPosition(o->localPosition() + vt::Vec3(0.05f * sign, 0.0f, 0.0f));
        scene->physics().step(*scene);
    }
    state.counters["moving"] = static_cast<double>(movingVolumes);
}
BENCHMARK(BM_PhysicsStepMostAtRest)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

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
