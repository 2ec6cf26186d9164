// Several scenes on a stack: only the front one runs, changes wait for apply().
#include <gtest/gtest.h>

#include "engine/scene_stack.h"
#include "platform/platform.h"

namespace vt {
namespace {

struct Counter final : BehaviourBase<Counter> {
    int* destroyed = nullptr;
    int updates = 0;
    void update() override { ++updates; }
    void onDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

TEST(SceneStack, OnlyTheFrontSceneRunsAndChangesWaitForApply) {
    int destroyed = 0;
    SceneStack stack(Platform{}, 40, {300, 500});
    int prepared = 0;
    stack.prepare = [&](Scene&) { ++prepared; };
    auto build = [&](Scene& s) { s.create("c").add<Counter>().destroyed = &destroyed; };
    Scene& bottom = stack.pushNow(build);
    bottom.frame(0.5);
    EXPECT_TRUE(bottom.loaded());

    stack.push(build);
    EXPECT_EQ(stack.depth(), 1u);  // asked for, not done
    ASSERT_TRUE(stack.apply());
    ASSERT_EQ(stack.depth(), 2u);
    Scene& run = stack.front();
    EXPECT_NE(&run, &bottom);
    EXPECT_EQ(run.screenSize(), Vec2(300, 500));
    EXPECT_TRUE(run.loaded());
    run.frame(0.25);
    run.frame(0.25);
    EXPECT_DOUBLE_EQ(bottom.time(), 0.5);  // the scene below waited
    EXPECT_EQ(bottom.componentsOf<Counter>().front()->updates, 1);

    stack.replaceTop(build);
    stack.apply();
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(&stack.front(), &bottom);
    EXPECT_DOUBLE_EQ(stack.front().time(), 0.0);  // a fresh scene

    stack.pop();
    stack.pop();  // the bottom scene stays
    stack.apply();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(&stack.front(), &bottom);
    EXPECT_EQ(prepared, 3);
    EXPECT_FALSE(stack.apply());  // nothing left to do
}

TEST(SceneStack, EachSceneHasASeedOfItsOwnFromTheStacksSeed) {
    SceneStack a(Platform{}, 7, {1, 1});
    SceneStack b(Platform{}, 7, {1, 1});
    int first = a.pushNow({}).random().range(0, 1 << 30);
    EXPECT_EQ(first, b.pushNow({}).random().range(0, 1 << 30));
    EXPECT_NE(a.pushNow({}).random().range(0, 1 << 30), Scene(Platform{}, 7).random().range(0, 1 << 30));
}

}  // namespace
}  // namespace vt
