// When a loop may sleep between frames: the scene's next deadline, and a game driven by a loop that
// sleeps through every stretch the scene calls quiet ends where a loop of steady frames ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "levelmodel/piece_set.h"
#include "levelplay/game_controller.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "tests/shipped_game.h"
#include "scenes/solution_drags.h"
#include "platform/platform.h"

namespace vt {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kNever = std::numeric_limits<double>::infinity();

struct Waiter final : BehaviourBase<Waiter> {
    std::function<void(Waiter&)> onStartFn, onUpdateFn;
    int ran = 0;
    void onStart() override {
        if (onStartFn) onStartFn(*this);
    }
    void update() override {
        if (onUpdateFn) onUpdateFn(*this);
    }
    void done() { ++ran; }
    Routine waitSeconds(double s) {
        co_await seconds(s);
        ++ran;
    }
    Routine everyFrame() {
        for (;;) co_await nextFrame();
    }
    Routine waitEndOfFrame() {
        co_await endOfFrame();
        ++ran;
    }
    Waiter() { bindOperation("done", &Waiter::done); }
};

// Seconds from the scene's time to its next deadline, after a frame: 0 means "now".
double ahead(const Scene& s) { return s.nextDeadline() - s.time(); }

struct DeadlineCase {
    const char* what;
    // Runs in the waiter's update from the third frame on; first in the third frame itself.
    std::function<void(Scene&, Waiter&, bool first)> arrange;
    double expectedAhead;  // seconds from the third frame to the deadline read after the fourth
};

TEST(NextDeadline, NamesTheNextChangeOrNowOrNever) {
    constexpr double kNow = -1.0;  // the deadline is the scene's time itself
    const double arrangedAt = 3 * kFrame;
    const std::vector<DeadlineCase> cases = {
        {"nothing waits", [](Scene&, Waiter&, bool) {}, kNever},
        {"a routine waits two seconds", [](Scene&, Waiter& w, bool first) { if (first) w.start(w.waitSeconds(2.0)); }, 2.0},
        {"a routine waits for the next frame", [](Scene&, Waiter& w, bool first) { if (first) w.start(w.everyFrame()); }, kNow},
        {"a delayed call in half a second", [](Scene&, Waiter& w, bool first) { if (first) w.invoke("done", 0.5); }, 0.5},
        {"a delayed call and a shorter routine wait",
         [](Scene&, Waiter& w, bool first) {
             if (!first) return;
             w.invoke("done", 3.0);
             w.start(w.waitSeconds(1.25));
         },
         1.25},
        {"a delayed call due at once: the frame after it", [](Scene&, Waiter& w, bool first) { if (first) w.invoke("done", 0.0); }, kNow},
        {"an object made has a behaviour to start",
         [](Scene& s, Waiter&, bool first) { if (first) s.create("late").add<Waiter>(); }, kNow},
        {"a behaviour stays awake", [](Scene& s, Waiter&, bool) { s.stayAwake(); }, kNow},
        {"a behaviour wakes at a time", [&](Scene& s, Waiter&, bool) { s.wakeAt(arrangedAt + 4.0); }, 4.0},
        {"the pointer is held", [](Scene& s, Waiter&, bool first) { if (first) s.input().pointerPress({10, 10}); }, kNow},
        {"a body falls",
         [](Scene& s, Waiter&, bool first) {
             if (!first) return;
             Body& b = s.create("ball").add<Body>();
             b.kinematic = false;
             b.useGravity = true;
         },
         kNow},
        {"two volumes overlap",
         [](Scene& s, Waiter&, bool first) {
             if (!first) return;
             s.create("a").add<BoxVolume>();
             s.create("b").add<BoxVolume>();
         },
         kNow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene{Platform{}};
        Waiter& w = scene.create("waiter").add<Waiter>();
        w.onUpdateFn = [&](Waiter& self) {
            if (scene.frameIndex() >= 3) c.arrange(scene, self, scene.frameIndex() == 3);
        };
        scene.load();
        scene.frame(kFrame);
        EXPECT_EQ(ahead(scene), 0.0) << "the frame after the starts";
        scene.frame(kFrame);
        EXPECT_TRUE(std::isinf(ahead(scene))) << "before";
        scene.frame(kFrame);
        scene.frame(kFrame);
        double next = scene.nextDeadline();
        if (c.expectedAhead == kNow)
            EXPECT_EQ(next, scene.time());
        else if (std::isinf(c.expectedAhead))
            EXPECT_TRUE(std::isinf(next)) << next;
        else
            EXPECT_NEAR(next - arrangedAt, c.expectedAhead, 1e-9);
    }
}

// News (input, a start, an ended wait, a delayed call) is followed by one more frame before any
// sleep: a behaviour stepped before the news in that frame sees it only in the next one.
TEST(NextDeadline, NewsGetsOneMoreFrame) {
    Scene scene{Platform{}};
    Waiter& w = scene.create("waiter").add<Waiter>();
    scene.load();
    scene.frame(kFrame);
    scene.frame(kFrame);
    ASSERT_TRUE(std::isinf(ahead(scene)));
    w.invoke("done", 0.0);
    scene.frame(kFrame);
    ASSERT_EQ(w.ran, 1);
    EXPECT_EQ(ahead(scene), 0.0) << "the delayed call ran after every update";
    scene.frame(kFrame);
    EXPECT_TRUE(std::isinf(ahead(scene)));
}

TEST(NextDeadline, RequestsLapseAndBodiesAtRestAreQuiet) {
    Scene scene{Platform{}};
    Waiter& w = scene.create("waiter").add<Waiter>();
    int awakeFrames = 3;
    w.onUpdateFn = [&](Waiter& self) {
        if (awakeFrames-- > 0) self.scene().stayAwake();
    };
    SceneObject& ball = scene.create("ball");
    Body& body = ball.add<Body>();
    body.kinematic = false;
    body.velocity = {0.0f, -5.0f, 0.0f};
    ball.add<BoxVolume>();
    SceneObject& floor = scene.create("floor");
    floor.setLocalPosition({0.0f, -1.5f, 0.0f});
    floor.add<BoxVolume>().size = {10.0f, 1.0f, 10.0f};
    // A sensor in the floor: the same overlap, step after step, tells nothing new.
    SceneObject& sensor = scene.create("sensor");
    sensor.setLocalPosition({3.0f, -1.5f, 3.0f});
    sensor.add<BoxVolume>().solid = false;
    scene.load();
    scene.frame(kFrame);
    EXPECT_EQ(ahead(scene), 0.0) << "the ball falls and the waiter is awake";
    for (int k = 0; k < 30; ++k) scene.frame(kFrame);
    EXPECT_TRUE(std::isinf(ahead(scene))) << "the ball rests on the floor, the waiter stopped asking";
    // Out of the floor: the step that sees the overlap end is news, the one after it is not.
    sensor.setLocalPosition({7.0f, -1.5f, 3.0f});
    scene.frame(PhysicsWorld::kStep);
    EXPECT_EQ(ahead(scene), 0.0) << "the sensor left the floor";
    scene.frame(PhysicsWorld::kStep);
    EXPECT_TRUE(std::isinf(ahead(scene)));
    // The routine of the end of the frame and the release after a press each keep it awake once.
    scene.input().pointerPress({1, 1});
    scene.frame(kFrame);
    EXPECT_EQ(ahead(scene), 0.0);
    scene.input().pointerRelease({1, 1});
    scene.frame(kFrame);
    EXPECT_EQ(ahead(scene), 0.0) << "the frame after the release";
    scene.frame(kFrame);
    EXPECT_TRUE(std::isinf(ahead(scene)));
    w.start(w.waitEndOfFrame());
    EXPECT_EQ(ahead(scene), 0.0);
    scene.frame(kFrame);
    EXPECT_EQ(w.ran, 1);
    scene.frame(kFrame);
    EXPECT_TRUE(std::isinf(ahead(scene)));
}

// The list of live behaviours is kept between frames: every change of what is live must reach it.
struct Counter final : BehaviourBase<Counter> {
    int updates = 0, lateUpdates = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
};

struct LivenessCase {
    const char* what;
    bool startActive;  // the watched object's parent
    // Between two frames: returns the counter to watch (it may be a new one).
    std::function<Counter*(Scene&, SceneObject& parent, SceneObject& spare, Counter& watched)> change;
    bool steppedAfter;
};

TEST(LiveBehaviours, EveryChangeOfWhatIsLiveIsSeenInTheNextFrame) {
    const std::vector<LivenessCase> cases = {
        {"disabled", true, [](Scene&, SceneObject&, SceneObject&, Counter& c) { c.setEnabled(false); return &c; }, false},
        {"enabled again", true,
         [](Scene& s, SceneObject&, SceneObject&, Counter& c) {
             c.setEnabled(false);
             s.frame(kFrame);
             c.updates = c.lateUpdates = 0;
             c.setEnabled(true);
             return &c;
         },
         true},
        {"parent deactivated", true, [](Scene&, SceneObject& p, SceneObject&, Counter& c) { p.setActive(false); return &c; }, false},
        {"parent activated", false, [](Scene&, SceneObject& p, SceneObject&, Counter& c) { p.setActive(true); return &c; }, true},
        {"moved under an inactive object", true,
         [](Scene&, SceneObject&, SceneObject& spare, Counter& c) {
             spare.setActive(false);
             c.object().setParent(&spare);
             return &c;
         },
         false},
        {"moved back from under an inactive object", true,
         [](Scene& s, SceneObject& p, SceneObject& spare, Counter& c) {
             spare.setActive(false);
             c.object().setParent(&spare);
             s.frame(kFrame);
             c.updates = c.lateUpdates = 0;
             c.object().setParent(&p);
             return &c;
         },
         true},
        {"destroyed", true, [](Scene& s, SceneObject&, SceneObject&, Counter& c) { s.destroy(c.object()); return &c; }, false},
        {"a behaviour added", true, [](Scene&, SceneObject&, SceneObject& spare, Counter&) { return &spare.add<Counter>(); }, true},
        {"an object made", true, [](Scene& s, SceneObject&, SceneObject&, Counter&) { return &s.create("new").add<Counter>(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene{Platform{}};
        SceneObject& parent = scene.create("parent");
        parent.setActive(c.startActive);
        Counter& watched = scene.create("watched", &parent).add<Counter>();
        SceneObject& spare = scene.create("spare");
        scene.load();
        scene.frame(kFrame);
        Counter* now = c.change(scene, parent, spare, watched);
        const bool destroyed = now->object().destroyed();
        int before = destroyed ? 0 : now->updates;
        scene.frame(kFrame);  // a new behaviour starts here and is stepped in the same frame
        if (destroyed) continue;  // freed at the end of that frame; it must not have been stepped
        EXPECT_EQ(now->updates - before > 0, c.steppedAfter);
        scene.frame(kFrame);
        EXPECT_EQ(now->updates - before, c.steppedAfter ? 2 : 0);
        EXPECT_EQ(now->lateUpdates > 0, c.steppedAfter || c.startActive);
    }
}

// The scene keeps its lists of components by type and of objects by tag between calls: every
// change that could alter one must be seen at the next call.
TEST(KeptLists, ComponentsByTypeAndObjectsByTagFollowEveryChange) {
    Scene scene{Platform{}};
    SceneObject& a = scene.create("a");
    a.setTag("T");
    a.add<Counter>();
    SceneObject& tmpl = scene.createTemplate("tmpl");
    tmpl.setTag("T");
    tmpl.add<Counter>();
    scene.load();
    auto counted = [&] { return scene.componentsOf<Counter>().size(); };
    auto tagged = [&] { return scene.findWithTag("T").size(); };
    ASSERT_EQ(counted(), 1u) << "templates are not in play";
    ASSERT_EQ(tagged(), 1u);
    SceneObject& b = scene.create("b");
    b.add<Counter>();
    EXPECT_EQ(counted(), 2u) << "a component added";
    EXPECT_EQ(tagged(), 1u);
    b.setTag("T");
    EXPECT_EQ(tagged(), 2u) << "a tag set";
    b.setActive(false);
    EXPECT_EQ(tagged(), 1u) << "deactivated";
    EXPECT_EQ(counted(), 2u) << "components of inactive objects count";
    SceneObject& copy = scene.instantiate(tmpl, Vec3(0.0f), identityRotation());
    EXPECT_EQ(counted(), 3u) << "a copy of a template";
    EXPECT_EQ(tagged(), 2u);
    scene.destroy(a);
    EXPECT_EQ(counted(), 2u) << "destroyed";
    EXPECT_EQ(tagged(), 1u);
    scene.frame(kFrame);  // a is freed
    copy.setTag("U");
    EXPECT_EQ(tagged(), 0u) << "a tag changed";
    EXPECT_EQ(scene.findWithTag("U").size(), 1u);
    EXPECT_EQ(counted(), 2u);
}

// The real game scene on recording services, reading the shipped data.
struct Game : ShippedGame {
    Game() { start(); }
};

// What a player could see or the game could act on: every object's activity and place, every
// widget's state and colour, the controller's progress.
std::vector<std::string> stateOf(const Game& g) {
    std::vector<std::string> out;
    char buf[256];
    for (SceneObject* o : g.scene->objects()) {
        Vec3 p = o->worldPosition();
        Vec3 sc = o->localScale();
        std::snprintf(buf, sizeof buf, "%s %d %.4f %.4f %.4f %.4f %.4f %.4f", o->name().c_str(), o->activeInHierarchy(), p.x,
                      p.y, p.z, sc.x, sc.y, sc.z);
        out.emplace_back(buf);
        for (Widget* wd : o->getAll<Widget>()) {
            std::snprintf(buf, sizeof buf, "  widget %d %.3f %.3f", wd->isLive(), wd->offset.x, wd->offset.y);
            out.emplace_back(buf);
            if (auto* l = dynamic_cast<TextLabel*>(wd)) out.push_back("  text " + l->text + " " + std::to_string(l->color.a));
            if (auto* im = dynamic_cast<Image*>(wd)) out.push_back("  image " + std::to_string(im->color.a));
        }
    }
    const GameController& gc = *g.refs.controller;
    out.push_back("playing " + std::to_string(gc.isPlaying) + " level " + std::to_string(gc.level));
    return out;
}

// Runs steady frames to `until`. Whenever the scene calls itself quiet until some time, the frames
// before that time must change nothing a player could see or the game could act on: a loop that
// slept through them would show and do the same. Returns how many quiet stretches there were and
// whether the last one lasts for ever.
struct Claims {
    int quiet = 0;
    bool endsQuietForEver = false;
};

Claims checkQuietClaims(Game& g, double until) {
    Scene& s = *g.scene;
    Claims c;
    while (s.time() + 1e-9 < until) {
        double next = s.nextDeadline();
        c.endsQuietForEver = std::isinf(next);
        if (next <= s.time() + kFrame) {
            s.frame(kFrame);
            continue;
        }
        ++c.quiet;
        const std::vector<std::string> before = stateOf(g);
        const double claimedAt = s.time();
        while (s.time() + kFrame + Scene::kTimeTolerance < next && s.time() + 1e-9 < until) {
            s.frame(kFrame);
            if (stateOf(g) != before) {
                ADD_FAILURE() << "quiet from " << claimedAt << " until " << next << ", yet changed at " << s.time();
                return c;
            }
        }
        if (s.time() + 1e-9 < until) s.frame(kFrame);  // the frame that reaches the deadline
    }
    return c;
}

TEST(QuietClaims, TheStartScreenAnimatesThenSleepsForGood) {
    Game g;
    g.scene->frame(kFrame);
    EXPECT_EQ(ahead(*g.scene), 0.0) << "the intro moves";
    Claims c = checkQuietClaims(g, 8.0);
    EXPECT_GE(c.quiet, 1);
    EXPECT_TRUE(c.endsQuietForEver) << "nothing is left to wait for on a settled start screen";
}

// The first level, with its how-to-play hand, then its end panel with the confetti, then the
// start screen again.
TEST(QuietClaims, ALevelRisesThenRestsAndSoDoItsEndAndTheStartScreenAfterIt) {
    Game g;
    while (g.scene->time() < 1.0) g.scene->frame(kFrame);
    g.scene->input().pressWidget("playButton");
    Claims atRest = checkQuietClaims(g, 14.0);
    ASSERT_TRUE(g.refs.controller->isPlaying);
    ASSERT_EQ(g.refs.controller->level, 0);
    ASSERT_TRUE(g.scene->find("tutorialHint")) << "the hand shows on the first level";
    EXPECT_GE(atRest.quiet, 1) << "a level at rest must let the loop sleep";
    EXPECT_TRUE(atRest.endsQuietForEver) << ahead(*g.scene);
    // The player solves it: each piece dragged and dropped (the hand goes at the first drag), the
    // pointer lifted between drags. Then the confetti flies, the panel fades in, and all holds still.
    Input& in = g.scene->input();
    for (const Drag& d : g.solution(0)) {
        in.pointerPress(d.press);
        g.scene->frame(kFrame);
        for (int k = 1; k <= 4; ++k) {
            in.pointerMove(d.press + (d.release - d.press) * (static_cast<float>(k) / 4.0f));
            g.scene->frame(kFrame);
        }
        checkQuietClaims(g, g.scene->time() + 0.5);
        in.pointerRelease(d.release);
        Claims dropped = checkQuietClaims(g, g.scene->time() + 2.0);
        EXPECT_GE(dropped.quiet, 1) << "a dropped piece comes to rest";
    }
    ASSERT_TRUE(g.refs.controller->levelCompleted) << "solved by the drags";
    Claims solved = checkQuietClaims(g, g.scene->time() + 8.0);
    ASSERT_TRUE(g.scene->find("levelEndPanel"));
    EXPECT_GE(solved.quiet, 1);
    EXPECT_TRUE(solved.endsQuietForEver) << ahead(*g.scene);
    // BACK: the columns sink, the start screen comes back and settles again.
    g.scene->input().backKey();
    Claims back = checkQuietClaims(g, g.scene->time() + 8.0);
    EXPECT_FALSE(g.refs.controller->isPlaying);
    EXPECT_TRUE(back.endsQuietForEver);
}

}  // namespace
}  // namespace vt
