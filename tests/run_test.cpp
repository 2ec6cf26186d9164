// The ground-strip run, frame by frame on the real run scene with taps from a script: the strip is
// built and rises, taps send the player back and forth, leaving the strip loses the run, the strip
// shrinks away, obstacles and items cross in lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/physics_world.h"
#include "engine/shape.h"
#include "engine/widgets.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "run/camera_controller.h"
#include "run/ground_manager.h"
#include "run/obstacles_manager.h"
#include "run/player_controller.h"
#include "run/run_menu.h"
#include "scenes/run_scene.h"
#include "scenes/scene_flow.h"
#include "platform/platform.h"

namespace vt {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct RunWorld {
    TestPlatform tp;
    std::unique_ptr<Scene> scene;
    RunSceneRefs refs;
    int backs = 0;
    int retries = 0;

    // Built but not loaded: a test may change the scene values first.
    explicit RunWorld(uint64_t seed = 1) {
        scene = std::make_unique<Scene>(tp.platform(), seed);
        scene->setScreenSize({540, 960});
        refs = buildRunScene(*scene, {[this] { ++backs; }, [this] { ++retries; }});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(kFrame);
    }
    bool& gameOver() { return PlayerController::gameOver(scene->game()); }
    // A press and release in the middle of the picture, in the next frame.
    void tap() {
        scene->input().pointerPress({270, 700});
        scene->input().pointerRelease({270, 700});
    }
    void framesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) scene->frame(kFrame);
        ASSERT_TRUE(done()) << "not reached in " << limit << " frames";
    }
    void untilReady() { framesUntil([this] { return refs.ground->finishMoveGround; }); }
    int clips(const std::string& name) const {
        auto c = tp.audio.clips();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
    Vec3 player() const { return refs.playerObject->worldPosition(); }
    std::vector<SceneObject*> obstacles() const {
        std::vector<SceneObject*> out;
        for (ObstacleController* o : scene->componentsOf<ObstacleController>()) out.push_back(&o->object());
        return out;
    }
    std::vector<SceneObject*> items() const {
        std::vector<SceneObject*> out;
        for (ItemController* o : scene->componentsOf<ItemController>()) out.push_back(&o->object());
        return out;
    }
};

TEST(RunGround, TheStripIsBuiltTenUnitsLowOneCopyATenthOfASecondAndRisesInOneSecond) {
    RunWorld run;
    GroundManager& gm = *run.refs.ground;
    std::vector<double> made;  // game time at which each front copy appeared
    double finishedAt = -1, riseStartAt = -1, readyAt = -1;
    std::map<SceneObject*, Vec3> madeAt;
    for (int f = 0; f < 200 && readyAt < 0; ++f) {
        run.frames(1);
        double t = run.scene->time();
        while (made.size() < gm.listGroundForWard.size()) {
            SceneObject* c = gm.listGroundForWard[made.size()].get();
            made.push_back(t);
            madeAt[c] = c->worldPosition();
        }
        for (size_t k = madeAt.size() - made.size(); k < gm.listGroundBack.size(); ++k)
            if (!madeAt.count(gm.listGroundBack[k].get())) madeAt[gm.listGroundBack[k].get()] = gm.listGroundBack[k]->worldPosition();
        if (gm.finishedRandomGround && finishedAt < 0) finishedAt = t;
        if (gm.stopMoveGround && riseStartAt < 0) {
            riseStartAt = t;
            // Every copy sits exactly at its start in the first frame of its rise.
            for (auto& [tile, p] : madeAt) EXPECT_EQ(tile->worldPosition(), p);
        }
        if (gm.finishMoveGround && readyAt < 0) readyAt = t;
    }
    ASSERT_EQ(gm.listGroundForWard.size(), 5u);
    ASSERT_EQ(gm.listGroundBack.size(), 5u);
    EXPECT_EQ(run.scene->findWithTag(PlayerController::kGroundTag).size(), 11u);
    for (size_t k = 0; k < made.size(); ++k) EXPECT_NEAR(made[k], kFrame + 0.1 * static_cast<double>(k), kFrame / 2);
    for (int k = 0; k < 5; ++k) {
        EXPECT_LT(glm::distance(madeAt[gm.listGroundForWard[k].get()], Vec3(0, -10.3f, static_cast<float>(k + 1))), 1e-5f);
        EXPECT_LT(glm::distance(madeAt[gm.listGroundBack[k].get()], Vec3(0, -10.3f, -static_cast<float>(k + 1))), 1e-5f);
        EXPECT_EQ(gm.listGroundForWard[k]->parent(), run.refs.firstGround->parent());
    }
    EXPECT_NEAR(finishedAt, made.back() + 0.1, kFrame / 2);
    EXPECT_NEAR(riseStartAt - finishedAt, kFrame, 1e-9);  // the manager's next per-frame step
    EXPECT_NEAR(readyAt - riseStartAt, 1.0, kFrame * 1.5);
    // Exactly at their places when the rise ends.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(gm.listGroundForWard[k]->worldPosition(), madeAt[gm.listGroundForWard[k].get()] + Vec3(0, 10, 0));
        EXPECT_EQ(gm.listGroundBack[k]->worldPosition(), madeAt[gm.listGroundBack[k].get()] + Vec3(0, 10, 0));
    }
}

TEST(RunGround, WithNoCopiesTheGroundIsNeverReadySoTapsAndObstaclesNeverStart) {
    RunWorld run;
    run.refs.ground->numberOfGround = 0;
    run.frames(2);
    EXPECT_TRUE(run.refs.ground->finishedRandomGround);
    for (int i = 0; i < 10; ++i) {
        run.tap();
        run.frames(60);
    }
    EXPECT_FALSE(run.refs.ground->finishMoveGround);
    EXPECT_EQ(run.clips("tapClick"), 0);
    EXPECT_EQ(run.player(), Vec3(0, 0.3f, 0));
    EXPECT_TRUE(run.obstacles().empty());
    EXPECT_EQ(run.refs.obstacles->listPosition.size(), 1u);
}

TEST(RunPlayer, TapsCountOnceTheGroundIsReadyAndTurnThePlayerAtItsSpeed) {
    RunWorld run;
    run.frames(5);
    run.tap();
    run.frames(1);
    EXPECT_EQ(run.clips("tapClick"), 0);  // too early: no click, no move
    run.untilReady();
    run.frames(1);
    EXPECT_EQ(run.player(), Vec3(0, 0.3f, 0));

    struct Step {
        float dz;  // movement per frame after the tap
    } steps[] = {{7.0f / 60}, {-7.0f / 60}, {7.0f / 60}};
    int n = 0;
    for (const Step& s : steps) {
        run.tap();
        run.frames(1);
        ++n;
        EXPECT_EQ(run.clips("tapClick"), n);
        float z0 = run.player().z;
        run.frames(6);
        EXPECT_NEAR((run.player().z - z0) / 6, s.dz, 1e-5f) << "tap " << n;
    }
    // A press on BACK is meant for the button: no click, no turn.
    SceneObject& back = *run.refs.backButton;
    Vec2 px = back.get<Button>()->screenRect({540, 960}).centre();
    float z0 = run.player().z;
    run.scene->input().pointerPress(px);
    run.scene->input().pointerRelease(px);
    run.frames(1);
    EXPECT_EQ(run.clips("tapClick"), 3);
    EXPECT_EQ(run.backs, 1);
    EXPECT_GT(run.player().z, z0);  // still going forward
    EXPECT_EQ(run.refs.player->acceptedTaps, 3);
}

TEST(RunPlayer, WalkingOffTheStripLosesTheRunInTheFirstFrameTheRayMisses) {
    for (float dir : {1.0f, -1.0f}) {
        RunWorld run;
        run.untilReady();
        run.tap();
        if (dir < 0) {  // the second tap sends it back
            run.frames(3);
            run.tap();
        }
        run.frames(1);
        const float edge = 5.5f;  // the outer face of the last tile
        // The move comes after the ground test: a player off the strip at the end of one frame
        // loses in the next one, and not before.
        for (int f = 0; f < 200; ++f) {
            float before = std::fabs(run.player().z);
            run.frames(1);
            if (run.gameOver()) {
                EXPECT_GT(before, edge) << "lost while still on the strip";
                break;
            }
            EXPECT_LE(before, edge) << "still playing a frame after leaving the strip";
        }
        ASSERT_TRUE(run.gameOver());
        EXPECT_EQ(run.clips("gameOver"), 1);
        EXPECT_FALSE(run.refs.playerObject->get<Body>()->kinematic);

        // Lost: taps are ignored without a click, the sound played once, the player falls at 20.
        int clicks = run.clips("tapClick");
        for (int i = 0; i < 5; ++i) {
            run.tap();
            float y0 = run.player().y;
            run.frames(1);
            EXPECT_LE(run.player().y - y0, -20.0f / 60 + 1e-4f);
        }
        run.frames(60);
        EXPECT_EQ(run.clips("tapClick"), clicks);
        EXPECT_EQ(run.clips("gameOver"), 1);
        EXPECT_TRUE(run.refs.player->touchDisable);
        EXPECT_EQ(run.refs.player->dir, Vec3(0, -1, 0));
        EXPECT_TRUE(run.refs.menu->lostPanelShown());
        EXPECT_TRUE(run.tp.log.contains(dir > 0 ? "run: lost after 1 turn" : "run: lost after 2 turns"));
    }
}

// The lost panel names the best run, this one included, kept between runs; a run that beats it
// says so and is stored; a damaged record is set aside and the best starts at none.
TEST(RunPlayer, TheLostPanelShowsTheBestRunAndANewBestIsKept) {
    struct Case {
        const char* what;
        const char* stored;  // the document "run", null for none
        const char* best;    // what the panel says
        const char* after;   // the document afterwards
    };
    const Case cases[] = {
        {"no record yet", nullptr, "NEW BEST!", "{\"best\":1}\n"},
        {"a better run before", "{\"best\": 5}", "BEST 5 TURNS", "{\"best\": 5}"},
        {"the same as before", "{\"best\": 1}", "BEST 1 TURN", "{\"best\": 1}"},
        {"a damaged record", "{\"best\": -2}", "NEW BEST!", "{\"best\":1}\n"},
    };
    for (const Case& c : cases) {
        RunWorld run;
        if (c.stored) run.tp.documents.docs["run"] = c.stored;
        run.untilReady();
        run.tap();
        run.framesUntil([&] { return run.refs.menu->lostPanelShown(); });
        auto text = [&](const char* name) { return run.scene->find(name)->get<TextLabel>()->text.get(); };
        EXPECT_EQ(text("runLostScore"), "1 TURN") << c.what;
        EXPECT_EQ(text("runLostBest"), c.best) << c.what;
        EXPECT_EQ(run.tp.documents.docs.at("run"), c.after) << c.what;
        EXPECT_EQ(run.tp.documents.asideDocs.count("run"), std::string(c.what) == "a damaged record" ? 1u : 0u) << c.what;
    }
}

TEST(RunPlayer, APlayerAboveTheReachOfTheRayLosesInTheFirstFrameBeforeAnyTap) {
    struct Case {
        Vec3 at;
        bool lost;
    } cases[] = {{{0, 0.3f, 0}, false}, {{0, 0.49f, 0}, false}, {{0, 0.51f, 0}, true}, {{1.6f, 0.3f, 0}, true}};
    for (const Case& c : cases) {
        RunWorld run;
        run.refs.playerObject->setLocalPosition(c.at);
        run.frames(1);
        EXPECT_EQ(run.gameOver(), c.lost) << c.at.x << "," << c.at.y;
    }
}

TEST(RunPlayer, AnObstacleUnderThePlayerIsNotGround) {
    RunWorld run;
    run.frames(1);
    // A crate right below the player, above the first tile's top: the tagged ray passes it.
    SceneObject& crate = run.scene->instantiate(*run.refs.obstacles->arrayObstacles.at(0), {0, 0, 0}, identityRotation());
    crate.get<ObstacleController>()->setEnabled(false);
    run.refs.firstGround->setActive(false);
    run.frames(1);
    EXPECT_TRUE(run.gameOver());
}

TEST(RunGround, TheLostStripShrinksOutwardAFifteenthOfASecondApartAndStopsBeingDrawn) {
    RunWorld run;
    run.untilReady();
    run.tap();
    run.framesUntil([&run] { return run.gameOver(); });
    double lostAt = run.scene->time();
    GroundManager& gm = *run.refs.ground;
    EXPECT_TRUE(gm.listGroundForWard.empty());
    std::vector<SceneObject*> tiles = run.scene->findWithTag(PlayerController::kGroundTag);
    ASSERT_EQ(tiles.size(), 11u);
    std::map<SceneObject*, double> shrinkAt;
    for (int f = 0; f < 90; ++f) {
        run.frames(1);
        for (SceneObject* t : tiles)
            if (!shrinkAt.count(t) && t->get<Animator>()->state() == "ScaleSmaller") shrinkAt[t] = run.scene->time();
    }
    ASSERT_EQ(shrinkAt.size(), 11u);
    for (SceneObject* t : tiles) {
        int k = static_cast<int>(std::lround(std::fabs(t->worldPosition().z)));  // 0 first tile, 1 nearest copy...
        double want = k == 0 ? 0.0 : 0.15 * (k - 1);
        // Counted from the frame the loss was seen; a wait of 0 s still ends in the next frame.
        EXPECT_NEAR(shrinkAt[t] - lostAt, std::max(want, kFrame), 1e-6) << "tile at z " << t->worldPosition().z;
        // Its clip has ended: not drawn, still there with its collider.
        EXPECT_FALSE(t->get<BoxShape>()->enabled());
        EXPECT_TRUE(t->get<BoxVolume>()->isLive());
    }
    // A second game-over signal changes nothing.
    run.gameOver() = true;
    for (int f = 0; f < 30; ++f) {
        run.frames(1);
        ASSERT_TRUE(run.refs.firstGround->get<Animator>()->stateEnded());
    }
}

TEST(RunObstacles, LanesAreTwoUnitsApartAcrossTheStrip) {
    struct Case {
        int n;
        std::vector<float> z;
    } cases[] = {{5, {-5, -3, -1, 1, 3, 5}}, {4, {-4, -2, 0, 2, 4}}, {0, {0}}, {-1, {}}};
    for (const Case& c : cases) {
        RunWorld run;
        run.refs.ground->numberOfGround = c.n;
        run.frames(1);
        std::vector<float> got;
        for (Vec3 p : run.refs.obstacles->listPosition) {
            got.push_back(p.z);
            EXPECT_EQ(p.x, 10.0f);
        }
        EXPECT_EQ(got, c.z) << "numberOfGround " << c.n;
    }
}

TEST(RunObstacles, OneObstacleEverySpawnIntervalInALaneAndItemsNeverInItsLane) {
    RunWorld run;
    run.refs.obstacles->itemFrequency = 1.0f;  // every spawn makes an item too
    std::set<ObjectId> seen;
    std::vector<double> spawnedAt;
    double readyAt = -1;
    for (int f = 0; f < 60 * 30; ++f) {
        run.frames(1);
        if (readyAt < 0 && run.refs.ground->finishMoveGround) readyAt = run.scene->time();
        std::vector<SceneObject*> obs = run.obstacles(), its = run.items();
        for (SceneObject* o : obs) {
            if (!seen.insert(o->id()).second) continue;
            spawnedAt.push_back(run.scene->time());
            EXPECT_EQ(o->parent(), run.refs.obstacles->obstaclesManager.get());
            // Made this frame at its lane; items of the same spawn elsewhere.
            float z = o->worldPosition().z;
            EXPECT_EQ(std::fmod(std::fabs(z), 2.0f), 1.0f);
            int itemsNow = 0;
            for (SceneObject* it : its)
                if (!seen.count(it->id())) {
                    seen.insert(it->id());
                    ++itemsNow;
                    EXPECT_NE(it->worldPosition().z, z);
                    EXPECT_EQ(it->parent(), nullptr);
                }
            EXPECT_EQ(itemsNow, 1);
        }
    }
    ASSERT_GE(spawnedAt.size(), 5u);
    EXPECT_GE(spawnedAt.front(), std::max(3.0, readyAt) - 1e-9);
    for (size_t i = 1; i < spawnedAt.size(); ++i) EXPECT_NEAR(spawnedAt[i] - spawnedAt[i - 1], 3.0 + kFrame, 1e-6);
}

TEST(RunObstacles, MoversSlideLeftAtTheirKindsSpeedAndGoToTwentyOnceTheRunIsLost) {
    RunWorld run;
    run.refs.obstacles->itemFrequency = 1.0f;
    run.framesUntil([&] { return !run.obstacles().empty() && !run.items().empty(); });
    run.frames(2);
    SceneObject* o = run.obstacles().front();
    SceneObject* it = run.items().front();
    Vec3 o0 = o->worldPosition(), i0 = it->worldPosition();
    run.frames(6);
    EXPECT_NEAR((o->worldPosition().x - o0.x) / 6, -4.0f / 60, 1e-5f);
    EXPECT_NEAR((it->worldPosition().x - i0.x) / 6, -4.0f / 60, 1e-5f);
    EXPECT_EQ(o->worldPosition().z, o0.z);

    // Lose the run: no more spawns, both kinds at 20.
    run.tap();
    run.framesUntil([&run] { return run.gameOver(); });
    run.frames(1);
    EXPECT_EQ(run.refs.obstacles->speedObstacleMoving, 20.0f);
    EXPECT_EQ(run.refs.obstacles->speedItemMoving, 20.0f);
    std::set<ObjectId> before;
    for (SceneObject* x : run.obstacles()) before.insert(x->id());
    for (int f = 0; f < 600; ++f) {
        run.frames(1);
        for (SceneObject* x : run.obstacles()) EXPECT_TRUE(before.count(x->id())) << "made after the run was lost";
    }
    EXPECT_TRUE(run.obstacles().empty());  // all gone out of the view
}

TEST(RunObstacles, AKindWithNoLiveMoverKeepsItsSpeedAfterTheRunIsLost) {
    RunWorld run;
    run.untilReady();
    run.tap();
    run.framesUntil([&run] { return run.gameOver(); });  // before the first spawn at 3 s
    run.frames(10);
    EXPECT_EQ(run.refs.obstacles->speedObstacleMoving, 4.0f);
    EXPECT_EQ(run.refs.obstacles->speedItemMoving, 4.0f);
}

TEST(RunTurnFlag, WhileATurnIsFlaggedThePlayerStandsAndThePaceRisesStepByStep) {
    RunWorld run;
    run.untilReady();
    run.tap();
    run.frames(2);
    run.refs.cameraController->startToRotateCamera = true;
    std::vector<float> playerSpeeds, intervals, obstacleSpeeds;
    Vec3 p0 = run.player();
    for (int f = 0; f < 60 * 5; ++f) {
        run.frames(1);
        float s = run.refs.player->movingSpeedOfPlayer;
        if (playerSpeeds.empty() || playerSpeeds.back() != s) playerSpeeds.push_back(s);
        float v = run.refs.obstacles->speedObstacleMoving;
        if (obstacleSpeeds.empty() || obstacleSpeeds.back() != v) {
            obstacleSpeeds.push_back(v);
            intervals.push_back(run.refs.obstacles->timeToWaitToCreateObstacle);
        }
    }
    EXPECT_EQ(run.player(), p0);  // stood still
    // At once, after 2 s and after 4 s; at once, 1.5, 3 and 4.5 s.
    ASSERT_EQ(playerSpeeds.size(), 3u);
    EXPECT_NEAR(playerSpeeds[0], 7.7f, 1e-5f);
    EXPECT_NEAR(playerSpeeds[1], 8.4f, 1e-5f);
    EXPECT_NEAR(playerSpeeds[2], 9.1f, 1e-5f);
    ASSERT_EQ(obstacleSpeeds.size(), 4u);
    EXPECT_EQ(obstacleSpeeds, (std::vector<float>{5.5f, 7.0f, 8.5f, 10.0f}));
    EXPECT_EQ(intervals, (std::vector<float>{2.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(run.refs.obstacles->speedItemMoving, 10.0f);
    EXPECT_TRUE(run.obstacles().empty());  // no spawn while flagged
    // A tap still flips the direction and clicks.
    run.tap();
    run.frames(1);
    EXPECT_EQ(run.refs.player->dir, Vec3(0, 0, -1));
    EXPECT_EQ(run.clips("tapClick"), 2);
}

TEST(RunCamera, TheBackdropIsOneOfTheListEachAsLikelyAndTheCameraLooksAtTheTarget) {
    const std::vector<Color> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    std::map<float, int> picked;  // by red + 2 green + 4 blue
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Scene scene(Platform{}, seed);
        SceneObject& target = scene.create("target");
        target.setLocalPosition({1, 0, 2});
        SceneObject& c = scene.create("cam");
        c.setLocalPosition({1, 10, 2});
        Camera& cam = c.add<Camera>();
        CameraController& cc = scene.create("cc").add<CameraController>();
        cc.cam = &cam;
        cc.target = &target;
        cc.colors = colors;
        scene.frame(kFrame);
        target.setLocalPosition({5, 0, 5});  // moving it later does not re-aim
        scene.frame(kFrame);
        Color bg = cam.background;
        ++picked[bg.r + 2 * bg.g + 4 * bg.b];
        ASSERT_NEAR(glm::distance(cam.forward(), Vec3(0, -1, 0)), 0.0f, 1e-5f);
    }
    ASSERT_EQ(picked.size(), 3u);
    for (auto& [k, n] : picked) EXPECT_GT(n, 70) << k;

    TestPlatform tp;
    Scene scene(tp.platform());
    Camera& cam = scene.create("cam").add<Camera>();
    Color before = cam.background;
    CameraController& cc = scene.create("cc").add<CameraController>();
    cc.cam = &cam;
    cc.target = &scene.create("target");
    scene.frame(kFrame);  // no colours: the camera keeps its own
    EXPECT_EQ(cam.background, before);
    EXPECT_TRUE(tp.log.contains("no backdrop colours"));
}

TEST(RunFaults, EmptyTemplatesAOneLaneItemDrawAndAMoverWithoutSpawnerAreSurvived) {
    {
        RunWorld run;
        run.refs.obstacles->arrayObstacles.clear();
        run.frames(60 * 8);
        EXPECT_TRUE(run.obstacles().empty());
        EXPECT_TRUE(run.tp.log.contains("no obstacle template"));
    }
    {
        RunWorld run;
        run.refs.ground->numberOfGround = 0;  // one lane, and no ground ever: make it ready by hand
        run.refs.obstacles->itemFrequency = 1.0f;
        run.frames(1);
        run.refs.ground->finishMoveGround = true;
        run.frames(60 * 4);
        EXPECT_EQ(run.obstacles().size(), 1u);  // the spawn went on without its item
        EXPECT_TRUE(run.items().empty());
        EXPECT_TRUE(run.tp.log.contains("an item needs a template and two lanes"));
    }
    {
        RunWorld run;
        run.frames(1);
        run.scene->find("ObstacleManager")->setTag("Untagged");
        SceneObject& lone = run.scene->instantiate(*run.refs.obstacles->arrayObstacles.at(0), {0, 0, 0}, identityRotation());
        ObjectId id = lone.id();
        run.frames(2);
        EXPECT_FALSE(run.scene->findById(id));
        EXPECT_TRUE(run.tp.log.contains("no object tagged ObstacleManager"));
    }
}

// The manager keeps its rows and moves tiles across frames: a tile destroyed meanwhile is missing
// (logged, that one step ends), never used after it is freed; the rest of the strip goes on.
TEST(RunFaults, ATileDestroyedDuringItsRiseOrBeforeTheShrinkIsMissingNotUsed) {
    RunWorld run;
    GroundManager& gm = *run.refs.ground;
    run.framesUntil([&] { return gm.stopMoveGround; });
    ASSERT_EQ(gm.listGroundForWard.size(), 5u);
    run.scene->destroy(*gm.listGroundForWard[0]);
    run.untilReady();
    EXPECT_TRUE(run.tp.log.contains("missing ground tile"));
    EXPECT_FALSE(gm.listGroundForWard[0]);

    run.scene->destroy(*gm.listGroundBack[2]);
    run.frames(1);  // freed
    run.gameOver() = true;
    run.frames(90);
    int shrunk = 0;
    for (SceneObject* t : run.scene->findWithTag(PlayerController::kGroundTag))
        shrunk += t->get<Animator>()->state() == "ScaleSmaller" ? 1 : 0;
    EXPECT_EQ(shrunk, 9) << "every tile left shrinks";
}

TEST(RunSoak, AHundredThousandFramesKeepTheObjectCountFlat) {
    RunWorld run;
    run.refs.obstacles->itemFrequency = 0.5f;
    run.scene->load();
    size_t early = 0, late = 0;
    int made = 0;
    ObjectId lastSeen = 0;
    for (int f = 1; f <= 100000; ++f) {
        run.scene->frame(kFrame);
        for (ObstacleController* o : run.scene->componentsOf<ObstacleController>())
            if (o->object().id() > lastSeen) {
                lastSeen = o->object().id();
                ++made;
            }
        size_t n = run.scene->objects().size();
        if (f > 10000 && f <= 20000) early = std::max(early, n);
        if (f > 90000) late = std::max(late, n);
    }
    EXPECT_GT(made, 500);  // obstacles kept coming...
    EXPECT_EQ(late, early);  // ...and going
    EXPECT_LT(early, 40u);
    EXPECT_FALSE(run.gameOver());
}

// The scenes together: RUN from the start screen, a lost run, RETRY, BACK; the puzzle as it was.
TEST(RunFlow, RunFromTheStartScreenRetryAndBackLeaveThePuzzleAsItWas) {
    TestPlatform tp;
    DirResources shipped(VT_SOURCE_DATA_DIR);
    tp.platform().resources = &shipped;
    tp.settings.preload({{"level", 6}});
    SceneStack stack(tp.platform(), 1, {540, 960});
    startScenes(stack);
    Scene& puzzle = stack.front();
    ScriptParse script = parseScript(
        "100 widget runButton\n"
        "300 press 270 700\n"  // ready by now: the player walks off the end
        "301 release 270 700\n"
        "500 widget runRetryButton\n"
        "560 key back\n");
    ASSERT_TRUE(script.errors.empty());
    size_t cursor = 0;
    long long frame = 0;
    auto until = [&](long long last) {
        while (frame < last) {
            ++frame;
            feedFrame(script.events, cursor, frame, stack.front().input());
            stack.front().frame(kFrame);
            stack.apply();
        }
    };
    auto levelLabel = [&] { return puzzle.find("playButton")->findInChildren<TextLabel>()->text; };
    until(99);
    std::string label = levelLabel();
    EXPECT_NE(label, "");
    until(100);
    ASSERT_EQ(stack.depth(), 2u);
    double puzzleTime = puzzle.time();
    EXPECT_TRUE(stack.front().find("Player"));
    until(499);
    EXPECT_TRUE(PlayerController::gameOver(stack.game()));
    EXPECT_TRUE(stack.front().componentsOf<RunMenu>().front()->lostPanelShown());
    until(500);
    ASSERT_EQ(stack.depth(), 2u);
    // A fresh scene (its frames counted from its start), not the lost one: comparing addresses
    // would fail whenever the new scene happens to be allocated where the old one was.
    EXPECT_LT(stack.front().frameIndex(), 5u);
    EXPECT_FALSE(PlayerController::gameOver(stack.game()));  // a new run
    until(560);
    ASSERT_EQ(stack.depth(), 1u);
    EXPECT_EQ(&stack.front(), &puzzle);
    EXPECT_DOUBLE_EQ(puzzle.time(), puzzleTime);  // it waited
    // Left: the program-wide flag is clear, so the puzzle's screens see no lost run.
    EXPECT_FALSE(PlayerController::gameOver(stack.game()));
    runHeadless(stack, {120, {}});
    EXPECT_EQ(stack.depth(), 1u);
    EXPECT_EQ(tp.settings.getInt("level"), 6);
    EXPECT_EQ(levelLabel(), label);
    EXPECT_TRUE(puzzle.find("runButton"));
}

}  // namespace
}  // namespace vt
