#pragma once
// The whole game scene (buildGameScene) on recording services, reading the shipped levels and piece
// set, on a 540 x 960 screen, as the story tests play it. A test's own fixture derives from it, sets
// up the platform (documents, services of its own), then calls start().
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "levelgen/level_solver.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"

namespace vt {

inline const Vec2 kGameScreen{540.0f, 960.0f};

struct ShippedGame {
    TestPlatform tp;
    DirResources shipped{VT_SOURCE_DATA_DIR};
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;
    Vec2 screen = kGameScreen;  // set before start() for another screen

    // Builds and loads the game scene with these stored values; beforeBuild sees the new scene first.
    void start(const std::map<std::string, int32_t>& stored = {}, const std::function<void(Scene&)>& beforeBuild = {}) {
        tp.platform().resources = &shipped;
        tp.settings.preload(stored);
        scene = std::make_unique<Scene>(tp.platform());
        scene->setScreenSize(screen);
        if (beforeBuild) beforeBuild(*scene);
        refs = buildGameScene(*scene);
        scene->load();
    }
    // Runs the input script (frames counted from now) until frames have passed; the frames run.
    long long run(const std::string& script, long long frames) {
        ScriptParse parsed = parseScript(script);
        EXPECT_TRUE(parsed.errors.empty()) << script;
        return runHeadless(*scene, {frames, parsed.events});
    }
    PieceSet pieces() { return PieceSet::parse(*shipped.load("pieces")).value(); }
    // The drags of one solution of the numbered level, from the spawn slots.
    std::vector<Drag> solution(int level) {
        DragPlan plan = planLevelSolution(pieces(), *shipped.load("Levels/level" + std::to_string(level)), screen);
        EXPECT_EQ(plan.error, "") << "level " << level;
        return plan.drags;
    }
};

}  // namespace vt
