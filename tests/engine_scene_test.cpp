// Object lifetime and hierarchy of the scene: hooks that change the scene while it walks it,
// hooks that throw, and moving an object under another parent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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

}  // namespace
}  // namespace vt
