// The ground's relief the box drawing shades holes with: which sides of which tops face a rising
// wall and which a drop.
#include <gtest/gtest.h>

#include <vector>

#include "render/box_relief.h"

namespace vt {
namespace {

// Unit columns on a grid of cells, each standing with its top at the given height.
std::vector<ReliefBox> columns(const std::vector<std::vector<float>>& tops) {
    std::vector<ReliefBox> out;
    for (size_t z = 0; z < tops.size(); ++z)
        for (size_t x = 0; x < tops[z].size(); ++x) {
            const Vec3 c(static_cast<float>(x), tops[z][x] - 0.5f, static_cast<float>(z));
            out.push_back({c - Vec3(0.5f), c + Vec3(0.5f), true});
        }
    return out;
}

// Sides in the order reliefOf gives them: +x, -x, +z, -z.
TEST(BoxRelief, AHoleFloorFacesItsWallsAndTheWallsFaceTheDrop) {
    // A 3x3 block of raised columns (tops at 1.5) with the middle one lowered to 0.5, and beside
    // it to the right a column lowered only halfway.
    const std::vector<ReliefBox> boxes = columns({
        {1.5f, 1.5f, 1.5f, 1.5f},
        {1.5f, 0.5f, 1.5f, 1.0f},
        {1.5f, 1.5f, 1.5f, 1.5f},
    });
    const std::vector<Vec4> r = reliefOf(boxes);
    ASSERT_EQ(r.size(), boxes.size());
    auto at = [&](int x, int z) { return r[static_cast<size_t>(z * 4 + x)]; };
    struct Case {
        int x, z;
        Vec4 want;
    };
    const Case cases[] = {
        {1, 1, {1, 1, 1, 1}},          // the hole's floor: a full wall on every side
        {0, 1, {-1, 0, 0, 0}},         // left of the hole: the drop on its +x side, no neighbour at -x
        {1, 0, {0, 0, -1, 0}},         // in front of it (-z): the drop across +z
        {1, 2, {0, 0, 0, -1}},         // behind it
        {2, 1, {-0.5f, -1, 0, 0}},     // right of it: the half-lowered column at +x, the hole at -x
        {3, 1, {0, 0.5f, 0.5f, 0.5f}}, // the half-lowered one: walls half its height round it
        {0, 0, {0, 0, 0, 0}},          // a corner column among its equals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.x << "," << c.z);
        for (int side = 0; side < 4; ++side) EXPECT_FLOAT_EQ(at(c.x, c.z)[side], c.want[side]) << "side " << side;
    }
}

TEST(BoxRelief, OnlyTheHighestBoxOfAFootprintCountsAndTurnedOrMismatchedBoxesAreNoNeighbours) {
    std::vector<ReliefBox> boxes = columns({{0.5f, 0.5f, 0.5f}});
    // A block standing on the middle column makes a wall beside the left one.
    boxes.push_back({Vec3(0.5f, 0.5f, -0.5f), Vec3(1.5f, 1.5f, 0.5f), true});
    // A turned box over the right column is not part of the grid.
    boxes.push_back({Vec3(1.5f, 0.5f, -0.5f), Vec3(2.5f, 2.5f, 0.5f), false});
    // A wide box of another footprint beside the left column is not its neighbour either.
    boxes.push_back({Vec3(-2.5f, 0.0f, -0.5f), Vec3(-0.5f, 3.0f, 1.5f), true});
    const std::vector<Vec4> r = reliefOf(boxes);
    EXPECT_EQ(r[0], Vec4(1, 0, 0, 0));
    EXPECT_EQ(r[2], Vec4(0, 1, 0, 0));  // sees the block, not the column under it
    EXPECT_EQ(r[3], Vec4(-1, -1, 0, 0));  // the block: drops on both sides, the turned box at +x not counted
    EXPECT_EQ(r[4], Vec4(0.0f));        // the turned box gets no relief
    EXPECT_EQ(r[5], Vec4(0.0f));
}

TEST(BoxRelief, WallsTallerThanTheBoxAreClampedAndNearlyMeetingBoxesStillMeet) {
    std::vector<ReliefBox> boxes = columns({{0.5f, 4.5f}});
    boxes[1].lo.x += 2e-4f;  // rounding in a transform
    const std::vector<Vec4> r = reliefOf(boxes);
    EXPECT_EQ(r[0], Vec4(1, 0, 0, 0));
    EXPECT_EQ(r[1], Vec4(0, -1, 0, 0));
}

}  // namespace
}  // namespace vt
