// Box volumes, bodies, overlap reports, the downward ray and the pointer pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "platform/testing/recording_log.h"
#include "platform/platform.h"

namespace vt {
namespace {

struct OverlapRecorder final : BehaviourBase<OverlapRecorder> {
    std::vector<Overlap> seen;
    void onOverlap(const Overlap& o) override { seen.push_back(o); }
};

struct PhysicsTest : ::testing::Test {
    RecordingLog log;
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        Platform p;
        p.log = &log;
        scene = std::make_unique<Scene>(p);
    }
    SceneObject& boxAt(Vec3 position, Vec3 size = Vec3(1.0f), SceneObject* parent = nullptr) {
        SceneObject& o = scene->create("box", parent);
        o.setLocalPosition(position);
        o.add<BoxVolume>().size = size;
        return o;
    }
    void step() { scene->physics().step(*scene); }
};

TEST_F(PhysicsTest, BoxesThatOnlyTouchDoNotOverlapEvenAtWholeCoordinatesUnderATransformedParent) {
    // Columns of a board under a parent that is itself moved off the origin: float arithmetic
    // makes their shared faces not quite equal.
    SceneObject& parent = scene->create("parent");
    parent.setLocalPosition({0.1f, 0.3f, 0.7f});
    struct Case {
        Vec3 a, b;
        bool overlap;
    };
    for (Case c : {Case{{0, 0, 0}, {1, 0, 0}, false}, Case{{3, 0, 7}, {3, 0, 8}, false}, Case{{9, 0, 9}, {9, 1, 9}, false},
                   Case{{0, 0, 0}, {1, 1, 1}, false}, Case{{0, 0, 0}, {0.99f, 0, 0}, true}, Case{{5, 2, 5}, {5.5f, 2.5f, 4.5f}, true}}) {
        WorldBox a = boxAt(c.a, Vec3(1.0f), &parent).get<BoxVolume>()->worldBox();
        WorldBox b = boxAt(c.b, Vec3(1.0f), &parent).get<BoxVolume>()->worldBox();
        EXPECT_EQ(boxesOverlap(a, b), c.overlap) << c.b.x << "," << c.b.y << "," << c.b.z;
        EXPECT_EQ(boxesOverlap(b, a), c.overlap);
    }
}

TEST_F(PhysicsTest, AnOverlapReachesBothSidesAndTheBodysObjectOnceEach) {
    SceneObject& piece = scene->create("piece");
    piece.add<Body>();
    auto& atRoot = piece.add<OverlapRecorder>();
    SceneObject& block = boxAt({0, 0, 0}, Vec3(0.9f), &piece);
    auto& atBlock = block.add<OverlapRecorder>();
    SceneObject& rootBlock = boxAt({1, 0, 0}, Vec3(0.9f), &piece);  // a second volume of the body
    (void)rootBlock;
    piece.add<BoxVolume>().centre = {2, 0, 0};  // and one on the body's own object
    SceneObject& column = boxAt({2.5f, 0, 0});
    auto& atColumn = column.add<OverlapRecorder>();
    SceneObject& far = boxAt({0.5f, 0, 0.2f});  // overlaps the two blocks
    auto& atFar = far.add<OverlapRecorder>();
    scene->load();

    step();
    BoxVolume* blockVol = block.get<BoxVolume>();
    BoxVolume* rootVol = piece.get<BoxVolume>();
    // The root's own volume overlaps the column: the root hears of it once, not twice.
    ASSERT_EQ(atColumn.seen.size(), 1u);
    EXPECT_EQ(atColumn.seen[0].other, rootVol);
    EXPECT_EQ(atColumn.seen[0].volume, column.get<BoxVolume>());
    ASSERT_EQ(atBlock.seen.size(), 1u);
    EXPECT_EQ(atBlock.seen[0].volume, blockVol);
    EXPECT_EQ(atBlock.seen[0].other, far.get<BoxVolume>());
    EXPECT_EQ(atFar.seen.size(), 2u);  // block and rootBlock; never the body's volumes with each other
    // Root: block-far, rootBlock-far, root-column; none of its volumes against each other.
    ASSERT_EQ(atRoot.seen.size(), 3u);
    std::multiset<BoxVolume*> others;
    for (auto& o : atRoot.seen) others.insert(o.other);
    EXPECT_EQ(others, (std::multiset<BoxVolume*>{far.get<BoxVolume>(), far.get<BoxVolume>(), column.get<BoxVolume>()}));

    step();
    EXPECT_EQ(atRoot.seen.size(), 6u);  // reported again in every step while they overlap
}

TEST_F(PhysicsTest, OnlyLiveVolumesCount) {
    SceneObject& a = boxAt({0, 0, 0});
    auto& rec = a.add<OverlapRecorder>();
    SceneObject& inactive = boxAt({0.5f, 0, 0});
    SceneObject& disabled = boxAt({0, 0.5f, 0});
    SceneObject& destroyed = boxAt({0, 0, 0.5f});
    SceneObject& underInactive = boxAt({0.2f, 0, 0});
    SceneObject& hidden = scene->create("hidden");
    underInactive.setParent(&hidden);
    scene->load();
    inactive.setActive(false);
    disabled.get<BoxVolume>()->setEnabled(false);
    hidden.setActive(false);
    scene->destroy(destroyed);
    step();
    EXPECT_TRUE(rec.seen.empty());
    disabled.get<BoxVolume>()->setEnabled(true);
    step();
    EXPECT_EQ(rec.seen.size(), 1u);
}

TEST_F(PhysicsTest, VolumesScaleWithTheirObjectAndTurnByQuarterTurns) {
    SceneObject& scaled = boxAt({0, 10, 0}, {1, 1, 1});
    scaled.setLocalScale({2, 1, 1});
    WorldBox s = scaled.get<BoxVolume>()->worldBox();
    EXPECT_FLOAT_EQ(s.min.x, -1.0f);
    EXPECT_FLOAT_EQ(s.max.x, 1.0f);

    SceneObject& turned = scene->create("turned");
    turned.setLocalRotation(yawDegrees(90));
    turned.setLocalScale({1, 1, 2});
    BoxVolume& v = turned.add<BoxVolume>();
    v.centre = {1, 0, 0};
    v.size = {3, 1, 1};
    // Local x turns to world -z; the local z scale of 2 becomes world x.
    WorldBox t = v.worldBox();
    EXPECT_NEAR(t.min.x, -1.0f, 1e-5f);
    EXPECT_NEAR(t.max.x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.min.z, -2.5f, 1e-5f);
    EXPECT_NEAR(t.max.z, 0.5f, 1e-5f);

    auto& rec = turned.add<OverlapRecorder>();
    boxAt({0, 0, -2.4f}, Vec3(0.1f));  // inside only the turned box
    boxAt({1.6f, 10, 0}, Vec3(1.0f));   // just beyond the scaled box (1.1..2.1 against -1..1)
    scene->load();
    step();
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_FLOAT_EQ(rec.seen[0].other->worldBox().min.z, -2.45f);
}

TEST_F(PhysicsTest, TheBroadPhaseFindsExactlyThePairsThatBruteForceFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f), size(0.2f, 4.0f);
    std::vector<SceneObject*> bodies;
    for (int k = 0; k < 5; ++k) {
        bodies.push_back(&scene->create("body"));
        bodies.back()->add<Body>();
    }
    std::vector<BoxVolume*> vols;
    for (int k = 0; k < 600; ++k) {
        SceneObject* parent = k % 7 == 0 ? bodies[static_cast<size_t>(k) % bodies.size()] : nullptr;
        // A few on whole coordinates with unit size, so that touching pairs are in the set too.
        Vec3 p = k % 3 == 0 ? glm::floor(Vec3(pos(rng), pos(rng) * 0.1f, pos(rng))) : Vec3(pos(rng), pos(rng) * 0.1f, pos(rng));
        Vec3 s = k % 3 == 0 ? Vec3(1.0f) : Vec3(size(rng), size(rng), size(rng));
        vols.push_back(boxAt(p, s, parent).get<BoxVolume>());
    }
    scene->load();

    auto bodyOf = [](BoxVolume* v) -> SceneObject* {
        for (SceneObject* o = &v->object(); o; o = o->parent())
            if (o->get<Body>()) return o;
        return nullptr;
    };
    std::vector<WorldBox> boxes;
    std::vector<SceneObject*> owners;
    for (BoxVolume* v : vols) {
        boxes.push_back(v->worldBox());
        owners.push_back(bodyOf(v));
    }
    std::set<std::pair<BoxVolume*, BoxVolume*>> brute;
    for (size_t i = 0; i < vols.size(); ++i)
        for (size_t j = i + 1; j < vols.size(); ++j) {
            if (owners[i] && owners[i] == owners[j]) continue;
            if (boxesOverlap(boxes[i], boxes[j])) brute.insert(std::minmax(vols[i], vols[j]));
        }
    auto found = scene->physics().overlappingPairs();
    std::set<std::pair<BoxVolume*, BoxVolume*>> swept;
    for (auto& [a, b] : found) swept.insert(std::minmax(a, b));
    EXPECT_EQ(swept.size(), found.size()) << "a pair reported twice";
    EXPECT_EQ(swept, brute);
    EXPECT_GT(brute.size(), 100u);
}

// Volumes at rest are kept in a set built once; whatever moves, stops, starts again, leaves or
// comes back, each step must report exactly what brute force finds.
TEST_F(PhysicsTest, StepAfterStepThePairsFollowWhatMovesStopsAndLeaves) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-15.0f, 15.0f), size(0.3f, 3.0f), drift(-0.6f, 0.6f);
    std::vector<SceneObject*> pieces;  // each a body with two blocks
    for (int k = 0; k < 120; ++k) {
        SceneObject& piece = scene->create("piece");
        piece.setLocalPosition({pos(rng), 0.0f, pos(rng)});
        piece.add<Body>();
        boxAt({0, 0, 0}, Vec3(size(rng)), &piece);
        boxAt({1, 0, 0}, Vec3(size(rng)), &piece);
        pieces.push_back(&piece);
    }
    std::vector<SceneObject*> loose;  // volumes of their own, one of them a table-sized one
    for (int k = 0; k < 200; ++k) loose.push_back(&boxAt({pos(rng), pos(rng) * 0.05f, pos(rng)}, Vec3(size(rng))));
    loose.push_back(&boxAt({0, 0, 0}, {60.0f, 0.2f, 60.0f}));
    scene->load();

    auto brute = [&] {
        std::vector<BoxVolume*> vols;
        for (SceneObject* o : scene->objects())
            if (BoxVolume* v = o->get<BoxVolume>(); v && v->isLive()) vols.push_back(v);
        auto bodyOf = [](BoxVolume* v) -> SceneObject* {
            for (SceneObject* o = &v->object(); o; o = o->parent())
                if (Body* b = o->get<Body>(); b && b->isLive()) return o;
            return nullptr;
        };
        std::set<std::pair<BoxVolume*, BoxVolume*>> out;
        for (size_t i = 0; i < vols.size(); ++i)
            for (size_t j = i + 1; j < vols.size(); ++j) {
                SceneObject* a = bodyOf(vols[i]);
                if (a && a == bodyOf(vols[j])) continue;
                if (boxesOverlap(vols[i]->worldBox(), vols[j]->worldBox())) out.insert(std::minmax(vols[i], vols[j]));
            }
        return out;
    };
    for (int s = 0; s < 80; ++s) {
        SCOPED_TRACE(s);
        // The first pieces drift in every step; others only now and then (each comes to rest and
        // joins the set, then leaves it again); a loose box grows; some go and come back.
        for (size_t k = 0; k < 6; ++k) pieces[k]->setLocalPosition(pieces[k]->localPosition() + Vec3(drift(rng), 0, drift(rng)));
        if (s % 9 == 4)
            for (size_t k = 6; k < 40; k += 3) pieces[k]->setLocalPosition(pieces[k]->localPosition() + Vec3(drift(rng), 0, drift(rng)));
        if (s % 13 == 7) loose[s % 50]->get<BoxVolume>()->size *= 1.5f;
        if (s == 20) pieces[50]->setActive(false);
        if (s == 30) pieces[50]->setActive(true);
        if (s == 25) loose[60]->get<BoxVolume>()->setEnabled(false);
        if (s == 40) pieces[70]->get<Body>()->setEnabled(false);  // its blocks now pair with each other
        if (s == 45) scene->destroy(*loose[61]);
        if (s == 50) scene->create("late").add<BoxVolume>().size = Vec3(8.0f);
        if (s == 60) loose.back()->setLocalPosition({0.0f, 5.0f, 0.0f});  // the table lifted clear
        if (s == 65) {
            // A piece long at rest moves and a query reads its box before the step does.
            pieces[100]->setLocalPosition(pieces[100]->localPosition() + Vec3(0.7f, 0.0f, 0.0f));
            (void)scene->physics().overlapsAny({Vec3(100.0f), Vec3(101.0f)});
        }
        scene->frame(PhysicsWorld::kStep);
        std::set<std::pair<BoxVolume*, BoxVolume*>> found;
        auto pairs = scene->physics().overlappingPairs();
        for (auto& [a, b] : pairs) found.insert(std::minmax(a, b));
        EXPECT_EQ(found.size(), pairs.size()) << "a pair reported twice";
        ASSERT_EQ(found, brute());
    }
}

TEST_F(PhysicsTest, SimulatedBodiesFallAndSleepingStopsThem) {
    SceneObject& ball = scene->create("ball");
    Body& b = ball.add<Body>();
    b.kinematic = false;
    b.useGravity = true;
    SceneObject& still = scene->create("still");
    still.add<Body>().velocity = {1, 0, 0};  // kinematic: the game moves it, not the steps
    scene->load();
    for (int k = 0; k < 50; ++k) step();
    EXPECT_NEAR(b.velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(ball.worldPosition().y, -4.0f);
    EXPECT_EQ(still.worldPosition(), Vec3(0.0f));
    b.sleep();
    b.useGravity = false;
    float y = ball.worldPosition().y;
    step();
    EXPECT_EQ(ball.worldPosition().y, y);
}

TEST_F(PhysicsTest, RaycastDownFindsTheNearestVolumeBelowWithinReach) {
    SceneObject& low = boxAt({0, 0, 0});        // top at 0.5
    SceneObject& high = boxAt({0, 3, 0});       // top at 3.5
    SceneObject& player = boxAt({0, 5, 0}, Vec3(0.5f));
    SceneObject& beside = boxAt({3, 4, 0});
    (void)beside;
    scene->load();
    PhysicsWorld& w = scene->physics();

    auto hit = w.raycastDown({0, 5, 0}, 10.0f, &player);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &high);
    EXPECT_FLOAT_EQ(hit->distance, 1.5f);
    hit = w.raycastDown({0, 5, 0}, 10.0f);  // without ignoring: the caster's own box, distance 0
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &player);
    EXPECT_FALSE(w.raycastDown({0, 5, 0}, 1.0f, &player));  // out of reach
    high.setActive(false);
    hit = w.raycastDown({0, 5, 0}, 10.0f, &player);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &low);
    EXPECT_FALSE(w.raycastDown({1.6f, 5, 0}, 10.0f));  // nothing below
    EXPECT_FALSE(w.raycastDown({0, -1, 0}, 10.0f));    // below everything
}

TEST_F(PhysicsTest, RaycastDownWithATagSeesOnlyTaggedVolumesOrTheirChildren) {
    SceneObject& tile = boxAt({0, 0, 0});  // top at 0.5
    tile.setTag("Ground");
    SceneObject& part = boxAt({0, 0, 3}, Vec3(1.0f), &tile);  // its parent carries the tag
    SceneObject& crate = boxAt({0, 0.8f, 0}, Vec3(0.4f));    // untagged, nearer the origin
    scene->load();
    PhysicsWorld& w = scene->physics();
    auto hit = w.raycastDown({0, 1.2f, 0}, 2.0f, nullptr, "Ground");
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &tile);
    EXPECT_FLOAT_EQ(hit->distance, 0.7f);
    hit = w.raycastDown({0, 1.2f, 0}, 2.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &crate);
    hit = w.raycastDown({0, 1.0f, 3}, 1.0f, nullptr, "Ground");
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->volume->object(), &part);
    EXPECT_FALSE(w.raycastDown({0, 1.2f, 0}, 2.0f, nullptr, "Obstacle"));
}

TEST_F(PhysicsTest, ASimulatedBodyFallsAndComesToRestOnAStaticVolume) {
    SceneObject& floor = boxAt({0, -0.5f, 0}, {10, 1, 10});  // top at 0
    SceneObject& sensor = boxAt({0, 2, 0}, {10, 0.2f, 10});
    sensor.get<BoxVolume>()->solid = false;  // passed through
    SceneObject& ledge = boxAt({0, 1, 4}, {2, 0.5f, 2});
    ledge.add<Body>();  // kinematic: as fixed as a volume without a body
    SceneObject& ball = boxAt({0, 4, 0}, Vec3(0.5f));
    Body& b = ball.add<Body>();
    b.kinematic = false;
    b.useGravity = true;
    SceneObject& onLedge = boxAt({0, 3, 4}, Vec3(0.5f));
    Body& b2 = onLedge.add<Body>();
    b2.kinematic = false;
    b2.useGravity = true;
    scene->load();
    float lowest = 10;
    for (int i = 0; i < 150; ++i) {
        step();
        lowest = std::min(lowest, ball.worldPosition().y);
    }
    EXPECT_NEAR(ball.worldPosition().y, 0.25f, 1e-3f);  // resting on the floor's top
    EXPECT_GT(lowest, 0.25f - 0.2f);                    // never sank through it
    EXPECT_EQ(b.velocity.y, 0.0f);
    EXPECT_NEAR(onLedge.worldPosition().y, 1.25f + 0.25f, 1e-3f);
    EXPECT_EQ(floor.worldPosition(), Vec3(0, -0.5f, 0));
    // Taken off the floor's edge, it falls past it.
    ball.setWorldPosition({7, 0.25f, 0});
    for (int i = 0; i < 50; ++i) step();
    EXPECT_LT(ball.worldPosition().y, -1.0f);
}

struct AngledCamera : PhysicsTest {
    Camera* cam = nullptr;
    void SetUp() override {
        PhysicsTest::SetUp();
        SceneObject& c = scene->create("camera");
        c.setLocalPosition({4, 20, 18});
        cam = &c.add<Camera>();
        cam->main = true;
        cam->orthographicSize = 10;
        cam->aimAt({4, 0, 4});
        // Turned about y as well, so that no axis of the screen lines up with a world axis.
        c.setLocalRotation(yawDegrees(20) * c.localRotation());
    }
    Vec2 pixelOf(Vec3 world) const {
        Vec3 p = cam->worldToScreen(world, scene->screenSize());
        return {p.x, p.y};
    }
};

TEST_F(AngledCamera, ProjectingAndUnprojectingAtTheSameDepthGivesThePointBack) {
    for (Vec3 w : {Vec3(0, 0, 0), Vec3(4, 1, 4), Vec3(-3.5f, 2, 9.25f), Vec3(10, -1, -6)}) {
        Vec3 s = cam->worldToScreen(w, scene->screenSize());
        Vec3 back = cam->screenToWorld(s, scene->screenSize());
        EXPECT_NEAR(glm::length(back - w), 0.0f, 1e-4f) << w.x << "," << w.y << "," << w.z;
    }
    // The middle of the screen is straight ahead.
    Vec3 mid = cam->screenToWorld({270, 480, 5}, scene->screenSize());
    EXPECT_NEAR(glm::length(mid - (cam->position() + cam->forward() * 5.0f)), 0.0f, 1e-4f);
}

TEST_F(AngledCamera, PickReturnsTheNearestPickableVolumeAlongTheRay) {
    SceneObject& block = boxAt({4, 1, 4}, Vec3(0.9f));
    SceneObject& floor = boxAt({4, 0, 4});
    SceneObject& table = boxAt({4, 1, 4}, {6, 1.2f, 6});  // encloses the block
    table.get<BoxVolume>()->pickable = false;
    SceneObject& other = boxAt({8, 1, 0}, Vec3(0.9f));
    scene->load();
    PhysicsWorld& w = scene->physics();
    EXPECT_EQ(w.pick(*scene, pixelOf({4, 1, 4})), &block);
    EXPECT_EQ(w.pick(*scene, pixelOf({8, 1, 0})), &other);
    // Just beside the block the ray goes on down to the floor below it.
    EXPECT_EQ(w.pick(*scene, pixelOf({4.0f, 0.5f, 4.49f})), &floor);
    EXPECT_EQ(w.pick(*scene, pixelOf({-5, 0, -5})), nullptr);
    block.setActive(false);
    EXPECT_EQ(w.pick(*scene, pixelOf({4, 1, 4})), &floor);
    cam->setEnabled(false);
    EXPECT_EQ(w.pick(*scene, pixelOf({8, 1, 0})), nullptr);  // no camera
}

TEST_F(PhysicsTest, AtSixtyFramesASecondEveryThreeFramesHoldAStepWithItsReports) {
    boxAt({0, 0, 0});
    auto& rec = boxAt({0.5f, 0, 0}).add<OverlapRecorder>();
    scene->load();
    std::vector<size_t> perFrame;
    for (int f = 0; f < 600; ++f) {
        size_t before = rec.seen.size();
        scene->frame(1.0 / 60.0);
        perFrame.push_back(rec.seen.size() - before);
    }
    EXPECT_EQ(rec.seen.size(), 500u);  // 50 steps a second for 10 s
    for (size_t f = 0; f + 3 <= perFrame.size(); ++f)
        EXPECT_GE(perFrame[f] + perFrame[f + 1] + perFrame[f + 2], 1u) << "frames " << f << " to " << f + 2;
}

TEST_F(PhysicsTest, AHandlerThatThrowsIsLoggedAndTheOtherSideStillHears) {
    struct Thrower final : BehaviourBase<Thrower> {
        void onOverlap(const Overlap&) override { throw std::runtime_error("bad piece"); }
    };
    boxAt({0, 0, 0}).add<Thrower>();
    auto& rec = boxAt({0.5f, 0, 0}).add<OverlapRecorder>();
    scene->load();
    step();
    EXPECT_EQ(rec.seen.size(), 1u);
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.errors()[0].find("bad piece"), std::string::npos);
}

}  // namespace
}  // namespace vt
