// The step-routine and frame semantics that the game's behaviours count frames by.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene.h"
#include "engine/widgets.h"
#include "platform/testing/recording_log.h"
#include "platform/platform.h"

namespace vt {
namespace {

struct Probe final : BehaviourBase<Probe> {
    std::vector<std::string>* trace = nullptr;
    int* destroyedLocals = nullptr;

    Probe() {
        bindOperation("ping", &Probe::ping);
        bindOperation("pong", &Probe::pong);
    }
    void ping() { trace->push_back("ping@" + std::to_string(scene().frameIndex())); }
    void pong() { trace->push_back("pong@" + std::to_string(scene().frameIndex())); }
    void note(const std::string& s) { trace->push_back(s + "@" + std::to_string(scene().frameIndex())); }

    Routine child(int frames) {
        note("child-begin");
        for (int i = 0; i < frames; ++i) co_await nextFrame();
        note("child-end");
    }
    Routine parent() {
        note("parent-begin");
        co_await start(child(2));
        note("parent-after-child");
        co_await start(child(0));  // ends in its first step: no suspension
        note("parent-end");
    }
    struct Guard {
        int* counter;
        ~Guard() { ++*counter; }
    };
    Routine waitsLong() {
        Guard g{destroyedLocals};
        co_await seconds(100);
        note("never");
    }
    Routine timed(double s) {
        co_await seconds(s);
        note("timed");
    }
    Routine eachFrame() {
        for (;;) {
            note("tick");
            co_await nextFrame();
        }
    }
    Routine atEnd() {
        note("before-end");
        co_await endOfFrame();
        note("end-of-frame");
    }
    Routine nextThenAtEnd() {
        co_await nextFrame();
        co_await start(atEnd());
    }
    bool lateTrace = false;
    void lateUpdate() override {
        if (lateTrace) note("late");
    }
    Routine throws() {
        co_await nextFrame();
        throw std::runtime_error("bad level");
    }
};

bool hasError(const RecordingLog& log, const std::string& text) {
    for (auto& e : log.errors())
        if (e.find(text) != std::string::npos) return true;
    return false;
}

struct EngineTest : ::testing::Test {
    RecordingLog log;
    // Declared before the scene: behaviours still write to them while the scene goes.
    std::vector<std::string> trace;
    int destroyedLocals = 0;
    std::unique_ptr<Scene> scene;
    Probe* probe = nullptr;

    void SetUp() override {
        Platform p;
        p.log = &log;
        scene = std::make_unique<Scene>(p);
        probe = &scene->create("probe").add<Probe>();
        probe->trace = &trace;
        probe->destroyedLocals = &destroyedLocals;
        scene->load();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(1.0 / 60.0);
    }
};

TEST_F(EngineTest, FirstStepRunsInsideStartAndNestedWaitsResumeInTheFrameTheChildEnds) {
    probe->start(probe->parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-begin@0", "child-begin@0"}));
    frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-begin@0", "child-begin@0", "child-end@2",
                                               "parent-after-child@2", "child-begin@2", "child-end@2",
                                               "parent-end@2"}));
}

TEST_F(EngineTest, StoppingAllRoutinesMidWaitDestroysTheirLocalsAtOnce) {
    probe->start(probe->waitsLong());
    probe->start(probe->eachFrame());
    frames(3);
    EXPECT_EQ(destroyedLocals, 0);
    probe->stopAllRoutines();
    EXPECT_EQ(destroyedLocals, 1);
    trace.clear();
    frames(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EngineTest, DisablingABehaviourDoesNotStopItsRoutines) {
    probe->start(probe->eachFrame());
    probe->setEnabled(false);
    trace.clear();
    frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"tick@1", "tick@2"}));
}

// Each case on a scene of its own, so that one failing case leaves the others untouched.
struct TimedWait : EngineTest, ::testing::WithParamInterface<std::pair<double, int>> {};

TEST_P(TimedWait, EndsInTheFrameItsTimeIsReachedDespiteRoundingOfTheSum) {
    auto [secs, frame] = GetParam();
    probe->start(probe->timed(secs));
    frames(frame - 1);
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"timed@" + std::to_string(frame)});
}

INSTANTIATE_TEST_SUITE_P(Engine, TimedWait,
                         ::testing::Values(std::pair{2.0, 120}, std::pair{0.1, 6}, std::pair{0.75, 45},
                                           std::pair{0.0, 1}));

TEST_F(EngineTest, EndOfFrameWaitsResumeInTheSameFrameAfterTheRoutinesAndTheLateUpdates) {
    // Reached by a routine step inside frame 1: resumed at the end of frame 1.
    probe->lateTrace = true;
    probe->start(probe->nextThenAtEnd());
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"before-end@1", "late@1", "end-of-frame@1"}));
    // Reached outside a frame: the end of the next frame.
    probe->lateTrace = false;
    trace.clear();
    probe->start(probe->atEnd());
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"before-end@1", "end-of-frame@2"}));
}

TEST_F(EngineTest, AnExceptionEndsOnlyItsRoutineAndIsLoggedWithTheRoutineName) {
    probe->start(probe->throws());
    probe->start(probe->eachFrame());
    frames(3);
    EXPECT_TRUE(hasError(log, "Probe::throws")) << "log lacks the routine's name";
    EXPECT_TRUE(hasError(log, "bad level"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tick@3"), 1);
}

TEST(RoutineName, EveryCompilersSpellingGivesTheQualifiedName) {
    struct Case {
        const char* function;
        const char* name;
    };
    for (Case c : {Case{"vt::Routine vt::GameController::initLevel(int32_t)", "GameController::initLevel"},
                   Case{"vt::Routine vt::{anonymous}::Probe::throws()", "Probe::throws"},
                   Case{"vt::Routine vt::(anonymous namespace)::Probe::throws()", "Probe::throws"},
                   Case{"vt::Routine vt::X::f(std::function<void (int)>, int)", "X::f"},
                   Case{"vt::Routine vt::X::g() const", "X::g"},
                   Case{"vt::Routine vt::Mover<T>::run(T) [with T = int]", "Mover<T>::run"},
                   Case{"vt::Routine vt::Pair<int, float>::run()", "Pair<int, float>::run"},
                   Case{"vt::Routine vt::ticker()", "ticker"}}) {
        EXPECT_EQ(routineName(c.function), c.name) << c.function;
    }
}

TEST_F(EngineTest, TwoDelayedCallsOfTheSameOperationBothRun) {
    probe->invoke("ping", 0.5);
    probe->invoke("ping", 0.5);
    probe->invoke("pong", 0.25);
    frames(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"pong@15", "ping@30", "ping@30"}));
}

TEST_F(EngineTest, ADelayedCallOfAnOperationTheBehaviourLacksIsRefusedWhenScheduled) {
    try {
        probe->invoke("pnig", 0.5);
        ADD_FAILURE() << "a misspelt operation was scheduled";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "cannot schedule \"pnig\": no operation of that name on Probe of object \"probe\"");
    }
    probe->invoke("ping", 0.5);
    frames(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"ping@30"})) << "the refused call left nothing scheduled";
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(EngineTest, NamedMessagesReachEveryBehaviourThatHasTheOperation) {
    auto& obj = scene->create("target");
    auto& a = obj.add<Probe>();
    auto& b = obj.add<Probe>();
    a.trace = b.trace = &trace;
    EXPECT_TRUE(obj.sendMessage("ping"));
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_FALSE(obj.sendMessage("dragEnd"));
}

struct Lifecycle final : BehaviourBase<Lifecycle> {
    std::vector<std::string>* trace;
    explicit Lifecycle(std::vector<std::string>* t) : trace(t) {}
    void awake() override { trace->push_back("awake"); }
    void onEnable() override { trace->push_back("enable"); }
    void onDisable() override { trace->push_back("disable"); }
    void onStart() override { trace->push_back("start"); }
    void update() override { trace->push_back("update"); }
    void onDestroy() override { trace->push_back("destroy"); }
};

TEST_F(EngineTest, DestroyMarksAtOnceAndFreesAtTheEndOfTheFrame) {
    auto& obj = scene->create("victim");
    obj.setTag("Obstacle");
    auto& child = scene->create("part", &obj);
    child.add<Lifecycle>(&trace);
    frames(1);
    ObjectId id = obj.id();
    scene->destroy(obj);
    EXPECT_EQ(scene->find("victim"), nullptr);
    EXPECT_TRUE(scene->findWithTag("Obstacle").empty());
    EXPECT_EQ(scene->findById(id), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake", "enable", "start", "update", "disable"}));
    frames(1);
    EXPECT_EQ(trace.back(), "destroy");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update"), 1);
}

TEST_F(EngineTest, EnableRunsTheEnableHookEachTimeAndStartRunsOnceBeforeTheFirstUpdate) {
    auto& obj = scene->create("x");
    auto& lc = obj.add<Lifecycle>(&trace);
    lc.setEnabled(false);
    lc.setEnabled(true);
    frames(2);
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake", "enable", "disable", "enable", "start", "update", "update",
                                               "disable", "enable"}));
}

TEST_F(EngineTest, TemplatesAreCopiedWithTheirPartsFieldsAndTag) {
    auto& tmpl = scene->createTemplate("piece");
    tmpl.setTag("Obstacle");
    auto& part = scene->createTemplatePart("block", tmpl);
    part.setLocalPosition({1, 0, 0});
    part.add<Probe>().destroyedLocals = &destroyedLocals;
    EXPECT_EQ(scene->find("piece"), nullptr) << "a template is not in play";
    SceneObject& copy = scene->instantiate(tmpl, {2, 1, 3}, yawDegrees(90));
    EXPECT_EQ(copy.tag(), "Obstacle");
    ASSERT_EQ(copy.children().size(), 1u);
    Probe* p = copy.children()[0]->get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->destroyedLocals, &destroyedLocals);
    Vec3 w = copy.children()[0]->worldPosition();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.z, 2, 1e-5);  // (1,0,0) turned 90 degrees about y points along -z
    EXPECT_EQ(scene->findWithTag("Obstacle").size(), 1u);
}

TEST_F(EngineTest, AButtonWhoseActionThrowsIsLoggedAndTheFrameGoesOn) {
    auto& obj = scene->create("brokenButton");
    auto& b = obj.add<Button>();
    b.onClick = [] { throw std::runtime_error("missing screen manager"); };
    probe->start(probe->eachFrame());
    scene->input().pressWidget("brokenButton");
    Vec2 c = b.screenRect(scene->screenSize()).centre();
    scene->input().pointerPress(c);
    scene->input().pointerRelease(c);
    frames(2);
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(hasError(log, "missing screen manager"));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tick@2"), 1);
}

}  // namespace
}  // namespace vt
