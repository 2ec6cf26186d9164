// Board columns: sinking, rising, and their cell names.
#include <gtest/gtest.h>

#include "board/move_up.h"
#include "engine/scene.h"
#include "platform/testing/test_platform.h"

namespace vt {
namespace {

struct Columns : ::testing::Test {
    TestPlatform tp;
    Scene scene{tp.platform()};
    // A column raised at y 2 with its standby height at 0, speed 1.
    moveUp& column(Vec3 at = {3, 2, 7}) {
        SceneObject& c = scene.create("col");
        c.setLocalPosition(at);
        c.add<renameCols>();
        moveUp& m = c.add<moveUp>();
        return m;
    }
    float y(const moveUp& m) const { return m.object().localPosition().y; }
    // A loaded column that has sunk after creation and been raised again with raiseNow.
    moveUp& raisedColumn() {
        moveUp& m = column();
        scene.load();
        framesUntilStill(m);
        m.raiseNow();
        framesUntilStill(m);
        return m;
    }
    // Frames until the column's height stops changing.
    int framesUntilStill(const moveUp& m, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            float before = y(m);
            scene.frame(1.0 / 60.0);
            if (y(m) == before) return n;
        }
        return -1;
    }
};

TEST_F(Columns, ColumnsNameThemselvesByTheirLocalCell) {
    struct Case {
        Vec3 at;
        const char* name;
    };
    for (Case c : {Case{{0, 1, 9}, "0,9"}, Case{{9, 1, 0}, "9,0"}, Case{{3, 0.5f, 7}, "3,7"}}) {
        moveUp& m = column(c.at);
        scene.load();
        EXPECT_EQ(m.object().name(), c.name);
    }
}

TEST_F(Columns, ANewColumnSinksAtTwiceItsSpeedBecauseTwoLoweringRoutinesRun) {
    moveUp& m = column();
    scene.load();
    EXPECT_EQ(m.targetY, 2.0f);
    scene.frame(1.0 / 60.0);  // the start hook adds the second routine
    scene.frame(1.0 / 60.0);
    scene.frame(1.0 / 60.0);
    // The enable hook's routine starts inside load with no frame time yet; from the first frame
    // on, two routines each take a step a frame.
    EXPECT_NEAR(y(m), 2.0f - 6.0f / 60.0f, 1e-4f);
    int n = framesUntilStill(m);
    EXPECT_GT(n, 50);
    EXPECT_LT(n, 70) << "about one second at twice the speed";
    EXPECT_EQ(y(m), 0.0f);
}

TEST_F(Columns, ReStartSinksSitsAFrameAtStandbyAndRisesBackToExactlyItsRaisedHeight) {
    moveUp& m = raisedColumn();
    ASSERT_EQ(y(m), 2.0f);
    EXPECT_FALSE(m.raiseme) << "raiseNow puts the flag back";

    m.reStart();
    int sinking = 0;
    while (y(m) > 0.0f) {
        scene.frame(1.0 / 60.0);
        ++sinking;
    }
    EXPECT_NEAR(sinking, 120, 2) << "about 2 s at speed 1";
    scene.frame(1.0 / 60.0);
    EXPECT_EQ(y(m), 0.0f) << "one frame exactly at standby";
    int rising = framesUntilStill(m);
    EXPECT_NEAR(rising, 121, 3);
    EXPECT_EQ(y(m), 2.0f);
}

TEST_F(Columns, ResetPosDropsAtOnceAndStaysDownEvenWithTheRaiseFlagSet) {
    moveUp& m = raisedColumn();
    m.raiseme = true;
    m.resetPos();
    EXPECT_EQ(y(m), 0.0f);
    for (int k = 0; k < 120; ++k) scene.frame(1.0 / 60.0);
    EXPECT_EQ(y(m), 0.0f);
    EXPECT_FALSE(m.raiseme);
}

TEST_F(Columns, EnablingAgainWhileSinkingDoublesTheSpeedAndRisesWithBoth) {
    moveUp& m = raisedColumn();
    m.raiseme = true;
    m.setEnabled(false);
    m.setEnabled(true);  // one lowering routine
    float before = y(m);
    scene.frame(1.0 / 60.0);
    float one = before - y(m);
    m.setEnabled(false);
    m.setEnabled(true);  // a second one beside it
    before = y(m);
    scene.frame(1.0 / 60.0);
    EXPECT_NEAR(before - y(m), 2 * one, 1e-4f);
    framesUntilStill(m);
    EXPECT_EQ(y(m), 2.0f);
}

}  // namespace
}  // namespace vt
