// The animation controller: named states, clips over game time, the clip-end operation.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animator.h"
#include "engine/scene.h"
#include "platform/testing/recording_log.h"
#include "platform/platform.h"

namespace vt {
namespace {

struct EndCounter final : BehaviourBase<EndCounter> {
    std::vector<double> at;
    EndCounter() { bindOperation("OnAnimationEnd", &EndCounter::onEnd); }
    void onEnd() { at.push_back(time()); }
};

TEST(AnimationTrack, SamplesLinearlyAndHoldsTheEnds) {
    std::vector<Vec3Key> keys = {{0.5, Vec3(2.0f)}, {1.5, Vec3(4.0f)}, {2.0, Vec3(0.0f)}};
    struct Case {
        double t;
        float want;
    } cases[] = {{0.0, 2}, {0.5, 2}, {1.0, 3}, {1.5, 4}, {1.75, 2}, {2.0, 0}, {9.0, 0}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(sampleTrack(keys, c.t, Vec3(7.0f)).x, c.want) << "t=" << c.t;
    EXPECT_EQ(sampleTrack({}, 1.0, Vec3(7.0f)), Vec3(7.0f));
}

struct AnimatorTest : ::testing::Test {
    RecordingLog log;
    std::unique_ptr<Scene> scene;
    SceneObject* obj = nullptr;
    Animator* anim = nullptr;
    EndCounter* ends = nullptr;

    void SetUp() override {
        Platform p;
        p.log = &log;
        scene = std::make_unique<Scene>(p);
        obj = &scene->create("tile");
        obj->setLocalScale({2, 1, 4});
        obj->setLocalPosition({1, 0, 0});
        anim = &obj->add<Animator>();
        AnimationClip shrink;
        shrink.scale = {{0.0, Vec3(1.0f)}, {0.5, Vec3(0.0f)}};
        shrink.endOperation = "OnAnimationEnd";
        anim->addState("ScaleSmaller", shrink);
        AnimationClip grow;
        grow.relative = false;
        grow.scale = {{0.0, Vec3(0.0f)}, {0.5, Vec3(3.0f)}};
        anim->addState("ScaleBigger", grow);
        AnimationClip bob;
        bob.loop = true;
        bob.position = {{0.0, Vec3(0.0f)}, {1.0, Vec3(0, 1, 0)}};
        anim->addState("Bob", bob);
        ends = &obj->add<EndCounter>();
        scene->load();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(0.1);
    }
};

TEST_F(AnimatorTest, AClipScalesFromTheEntryScaleAndCallsItsEndOperationOnceInTheFrameItEnds) {
    frames(2);
    ASSERT_TRUE(anim->play("ScaleSmaller"));
    EXPECT_EQ(obj->localScale(), Vec3(2, 1, 4));  // first key applied at once
    frames(2);
    EXPECT_NEAR(obj->localScale().z, 4 * 0.6f, 1e-5f);
    EXPECT_TRUE(ends->at.empty());
    frames(3);  // the clip ends at 0.5 s after the switch: in the fifth frame
    EXPECT_EQ(obj->localScale(), Vec3(0.0f));
    ASSERT_EQ(ends->at.size(), 1u);
    EXPECT_NEAR(ends->at[0], 0.7, 1e-9);
    EXPECT_TRUE(anim->stateEnded());
    // Switching again starts the state over, from the scale it has now.
    ASSERT_TRUE(anim->play("ScaleBigger"));
    frames(5);
    EXPECT_EQ(obj->localScale(), Vec3(3.0f));  // absolute keys
    EXPECT_EQ(ends->at.size(), 1u);            // that clip names no end operation
}

TEST_F(AnimatorTest, ALoopingClipRepeatsAndNeverEnds) {
    anim->play("Bob");
    frames(15);  // 1.5 s: half way through the second loop
    EXPECT_NEAR(obj->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(obj->localPosition().x, 1.0f);
    EXPECT_FALSE(anim->stateEnded());
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    anim->play("Bob");
    EXPECT_FALSE(anim->play("Spin"));
    EXPECT_EQ(anim->state(), "Bob");
    EXPECT_TRUE(log.contains("has no state Spin"));
}

}  // namespace
}  // namespace vt
