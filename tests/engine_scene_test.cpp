// Object lifetime and hierarchy of the scene: hooks that change the scene while it walks it,
// hooks that throw, and moving an object under another parent; what a frame refuses.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/object_ref.h"
#include "engine/scene.h"
#include "platform/testing/recording_log.h"
#include "platform/platform.h"

namespace vt {
namespace {

// Runs what a test gives it in one of its hooks.
struct Hooked final : BehaviourBase<Hooked> {
    std::function<void(Hooked&)> onAwake, onDisableFn, onDestroyFn;
    std::vector<std::string>* trace = nullptr;
    std::string label;

    void awake() override {
        if (trace) trace->push_back(label + ":awake");
        if (onAwake) onAwake(*this);
    }
    void onDisable() override {
        if (trace) trace->push_back(label + ":disable");
        if (onDisableFn) onDisableFn(*this);
    }
    void onDestroy() override {
        if (trace) trace->push_back(label + ":destroy");
        if (onDestroyFn) onDestroyFn(*this);
    }
    Routine ticking() {
        for (;;) {
            if (trace) trace->push_back(label + ":tick");
            co_await nextFrame();
        }
    }
    Routine waiting(double s) {
        co_await seconds(s);
        if (trace) trace->push_back(label + ":waited");
    }
};

// Adds enough components that the object's vector must grow, and a new object.
void growScene(Hooked& h) {
    for (int i = 0; i < 16; ++i) {
        Hooked added;
        added.trace = h.trace;
        added.label = "added";
        h.object().add<Hooked>(added);
    }
    h.scene().create("made by " + h.label);
}

struct SceneLifetime : ::testing::Test {
    RecordingLog log;
    std::vector<std::string> trace;
    std::unique_ptr<Scene> scene = makeScene();

    std::unique_ptr<Scene> makeScene() {
        Platform p;
        p.log = &log;
        return std::make_unique<Scene>(p);
    }
    Hooked& hooked(const std::string& name, SceneObject* parent = nullptr) {
        auto& h = scene->create(name, parent).add<Hooked>();
        h.trace = &trace;
        h.label = name;
        return h;
    }
    bool logged(const std::string& text) const { return log.contains(text); }
};

TEST_F(SceneLifetime, HooksMayAddComponentsAndObjectsWhileTheSceneWalksItsLists) {
    // Creation (at load and later) and freeing at the end of a frame, each growing the lists walked.
    Hooked& atLoad = hooked("atLoad");
    atLoad.onAwake = growScene;
    Hooked& freed = hooked("freed");
    freed.onDestroyFn = growScene;
    freed.object().add<Hooked>();  // a component after the hook's, so the walk goes on past it
    scene->load();
    Hooked& late = hooked("late");  // created at once: the scene is loaded
    late.object().add<Hooked>();
    EXPECT_NE(scene->find("made by atLoad"), nullptr);
    late.onDestroyFn = growScene;

    scene->frame(1.0 / 60);
    scene->destroy(freed.object());
    scene->destroy(late.object());
    scene->frame(1.0 / 60);
    EXPECT_NE(scene->find("made by freed"), nullptr) << "an object made while freeing stays";
    EXPECT_NE(scene->find("made by late"), nullptr);
    EXPECT_EQ(scene->find("freed"), nullptr);
    EXPECT_EQ(log.errorCount(), 0u);
    scene->frame(1.0 / 60);
}

TEST_F(SceneLifetime, AtTeardownDestroyHooksRunOnceAndMayNotCreateObjects) {
    for (const char* name : {"first", "second", "third"}) hooked(name).onDestroyFn = growScene;
    scene->load();
    scene->frame(1.0 / 60);
    trace.clear();
    scene.reset();
    EXPECT_EQ(trace, (std::vector<std::string>{"first:destroy", "second:destroy", "third:destroy"}))
        << "components added while the scene goes are never created, so they see no hooks";
    EXPECT_TRUE(logged("cannot create made by first: the scene is being destroyed"));
}

TEST_F(SceneLifetime, ARoutineThatStopsItsOwnBehaviourEndsAtItsNextWait) {
    Hooked& h = hooked("h");
    scene->load();
    h.start(h.ticking());
    struct Stopper {
        static Routine run(Hooked& self, std::vector<std::string>& out) {
            out.push_back("before-stop");
            self.stopAllRoutines();  // ends ticking at once, and this routine at its next wait
            out.push_back("after-stop");
            co_await nextFrame();
            out.push_back("never");
        }
    };
    scene->frame(1.0 / 60);
    h.start(Stopper::run(h, trace));
    for (int i = 0; i < 3; ++i) scene->frame(1.0 / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"h:awake", "h:tick", "h:tick", "before-stop", "after-stop"}));
}

TEST_F(SceneLifetime, AThrowingDisableHookLeavesTheRestOfTheSubtreeDisabledAndStopped) {
    Hooked& root = hooked("root");
    Hooked& a = hooked("a", &root.object());
    Hooked& b = hooked("b", &root.object());
    a.onDisableFn = [](Hooked&) { throw std::runtime_error("broken hook"); };
    scene->load();
    a.start(a.ticking());
    b.start(b.ticking());
    trace.clear();
    root.object().setActive(false);
    scene->frame(1.0 / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"root:disable", "a:disable", "b:disable"}))
        << "no tick after the deactivation";
    EXPECT_TRUE(logged("broken hook"));
}

TEST_F(SceneLifetime, AThrowingCreationHookOfAnAddedComponentIsLoggedAndTheCallerGoesOn) {
    scene->load();
    SceneObject& o = scene->create("o");
    Hooked failing;
    failing.onAwake = [](Hooked&) { throw std::runtime_error("awake failed"); };
    EXPECT_NO_THROW(o.add<Hooked>(failing));
    EXPECT_TRUE(logged("creation of o failed: awake failed"));
    EXPECT_EQ(o.components().size(), 1u);
    scene->frame(1.0 / 60);
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
}

TEST_F(SceneLifetime, SetParentKeepingTheWorldKeepsPositionRotationAndScale) {
    SceneObject& parent = scene->create("parent");
    parent.setLocalPosition({3, 1, -2});
    parent.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = scene->create("child");
    child.setLocalPosition({1, 2, 3});
    child.setLocalRotation(glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0)));
    child.setLocalScale({1, 3, 0.5f});
    Vec3 pos = child.worldPosition();
    Quat rot = child.worldRotation();
    Vec3 scl = child.worldScale();

    child.setParent(&parent, true);
    expectNear(child.worldPosition(), pos, "position");
    expectNear(child.worldScale(), scl, "scale");
    EXPECT_NEAR(std::abs(glm::dot(child.worldRotation(), rot)), 1.0f, 1e-4f);

    child.setParent(nullptr, true);
    expectNear(child.localPosition(), pos, "position back at the root");
    expectNear(child.localScale(), scl, "scale back at the root");

    child.setParent(&parent);  // keeping the local transform instead
    expectNear(child.localPosition(), pos, "local position kept");
}

TEST_F(SceneLifetime, SetParentRefusesToMakeACycle) {
    SceneObject& top = scene->create("top");
    SceneObject& mid = scene->create("mid", &top);
    SceneObject& leaf = scene->create("leaf", &mid);
    top.setParent(&leaf);
    top.setParent(&top);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(leaf.parent(), &mid);
    EXPECT_TRUE(logged("cannot attach top under leaf"));
    EXPECT_TRUE(leaf.activeInHierarchy()) << "the walk up the hierarchy ends";
}

// A reference kept to an object (or a component of one) reads as null from the moment the object
// is destroyed, through the end of the frame that frees it and after a new object takes its memory.
TEST_F(SceneLifetime, ARefToADestroyedObjectOrComponentReadsAsNullAndRefusesUse) {
    scene->load();
    SceneObject& tmpl = scene->createTemplate("tmpl");
    Hooked& h = hooked("target");
    Ref<SceneObject> obj = &h.object();
    Ref<Hooked> comp = &h;
    Ref<SceneObject> copy = obj;
    Ref<SceneObject> toTemplate = &tmpl;
    Ref<SceneObject> empty;
    EXPECT_EQ(obj.get(), &h.object());
    EXPECT_EQ(comp.get(), &h);
    EXPECT_TRUE(toTemplate) << "templates live as long as the scene";
    EXPECT_FALSE(empty);

    scene->destroy(h.object());
    for (const Ref<SceneObject>* r : {&obj, &copy}) EXPECT_FALSE(*r) << "null at once, before the free";
    EXPECT_FALSE(comp);
    scene->frame(1.0 / 60.0);
    for (int i = 0; i < 8; ++i) hooked("after " + std::to_string(i));  // may reuse the freed memory
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_THROW(obj->name(), std::logic_error);
    EXPECT_THROW((void)*comp, std::logic_error);
    EXPECT_THROW(empty->name(), std::logic_error);
    EXPECT_TRUE(toTemplate);
}

// One bad frame time is one error line and a frame of no time: the clock stays where it was, so a
// wait measured in game time ends after as many good frames as it would have without it.
TEST_F(SceneLifetime, AFrameTimeThatIsNotFiniteOrIsNegativeIsLoggedOnceAndRunsAsZero) {
    struct Case {
        double dt;
        const char* shown;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c : {Case{std::numeric_limits<double>::quiet_NaN(), "nan"}, Case{inf, "inf"}, Case{-inf, "-inf"},
                   Case{-5.0, "-5"}}) {
        SCOPED_TRACE(c.shown);
        scene.reset();  // the last case's scene goes before its trace and log are cleared
        trace.clear();
        log.clear();
        scene = makeScene();
        Hooked& h = hooked("waiter");
        scene->load();
        h.start(h.waiting(0.5));
        scene->frame(c.dt);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0], std::string("frame time ") + c.shown +
                                       " s refused: it must be finite and not negative; the frame runs as 0 s");
        EXPECT_EQ(scene->frameIndex(), 1u) << "the frame itself runs";
        EXPECT_EQ(scene->time(), 0.0);
        EXPECT_EQ(scene->frameTime(), 0.0);
        for (int i = 0; i < 29; ++i) scene->frame(1.0 / 60);
        EXPECT_EQ(trace, (std::vector<std::string>{"waiter:awake"})) << "the wait ends at 0.5 s, not before";
        scene->frame(1.0 / 60);
        EXPECT_EQ(trace, (std::vector<std::string>{"waiter:awake", "waiter:waited"}));
        EXPECT_NEAR(scene->time(), 0.5, 1e-9);
        EXPECT_EQ(log.errorCount(), 1u);
    }
}

// Calls the frame of its own scene from wherever a test puts it, once, and keeps what it saw.
struct Nester final : BehaviourBase<Nester> {
    std::vector<std::string>* trace = nullptr;
    bool nestInUpdate = false;
    std::string refused;  // the text of the refusal seen, empty while none

    Nester() { bindOperation("nest", &Nester::nest); }
    void nest() {
        try {
            scene().frame(1.0 / 60);
        } catch (const std::logic_error& e) {
            refused = e.what();
            throw;  // on to the guard of whatever called this, which logs it
        }
    }
    void update() override {
        trace->push_back("update@" + std::to_string(scene().frameIndex()));
        if (std::exchange(nestInUpdate, false)) nest();
    }
    void lateUpdate() override { trace->push_back("late@" + std::to_string(scene().frameIndex())); }
    Routine nestNextFrame() {
        co_await nextFrame();
        nest();
    }
};

TEST_F(SceneLifetime, AFrameEnteredFromInsideAFrameIsRefusedAndTheOuterFrameRunsOn) {
    struct Case {
        const char* from;
        std::function<void(Scene&, Nester&)> arrange;
        const char* logged;  // how the guard of that place reports the refusal (a routine's name is as
                             // the compiler spells its function: with its class or without)
    };
    const Case cases[] = {
        {"an update", [](Scene&, Nester& n) { n.nestInUpdate = true; }, "update of nester failed: "},
        {"a routine", [](Scene&, Nester& n) { n.start(n.nestNextFrame()); }, "nestNextFrame failed: "},
        {"a delayed call", [](Scene&, Nester& n) { n.invoke("nest", 0); }, "delayed call of nester failed: "},
        {"the frame start hook",
         [](Scene& s, Nester& n) { s.onFrameStart = [&n, once = true]() mutable { if (std::exchange(once, false)) n.nest(); }; },
         "frame start failed: "},
        {"the draw hook",
         [](Scene& s, Nester& n) { s.onDraw = [&n, once = true]() mutable { if (std::exchange(once, false)) n.nest(); }; },
         "draw failed: "},
    };
    const std::string refusal = "frame() called while a frame runs: frames do not nest, the inner call is refused";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        scene.reset();  // the last case's scene goes before its trace and log are cleared
        trace.clear();
        log.clear();
        scene = makeScene();
        Nester& n = scene->create("nester").add<Nester>();
        n.trace = &trace;
        scene->load();
        c.arrange(*scene, n);
        scene->frame(1.0 / 60);
        EXPECT_EQ(n.refused, refusal);
        ASSERT_EQ(log.errors().size(), 1u);
        const std::string line = log.errors()[0];
        EXPECT_TRUE(line.ends_with(c.logged + refusal)) << line;
        EXPECT_EQ(scene->frameIndex(), 1u);
        EXPECT_DOUBLE_EQ(scene->time(), 1.0 / 60);
        EXPECT_EQ(scene->phase(), FramePhase::idle);
        scene->frame(1.0 / 60);
        EXPECT_EQ(trace, (std::vector<std::string>{"update@1", "late@1", "update@2", "late@2"}))
            << "each step once a frame: the inner call ran none";
        EXPECT_EQ(log.errorCount(), 1u);
    }
}

}  // namespace
}  // namespace vt
