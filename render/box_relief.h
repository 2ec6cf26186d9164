#pragma once
// How the boxes standing side by side on a grid (the board's columns) rise and fall against one
// another: for each box, how far above its top the top of the neighbour across each of its four
// sides lies. The box drawing darkens a floor towards the walls that rise round it and throws
// their shadow on it, and draws a light rim along a top's edge where the ground falls away, so a
// hole's outline reads even where colours are close.
#include <vector>

#include "engine/math.h"

namespace vt {

// A box's world bounds; aligned is false for a box turned off the grid's axes (it neither has
// neighbours nor is one).
struct ReliefBox {
    Vec3 lo{0.0f};
    Vec3 hi{0.0f};
    bool aligned = true;
};

// Per box, in its own order, the neighbours' tops above its top across its sides +x, -x, +z, -z,
// in units of its own height and clamped to [-1, 1]: positive where a wall rises beside it,
// negative where the neighbour is lower, 0 with no neighbour of the same footprint there. Where
// several boxes share a footprint (a block standing on a column) the highest top counts.
std::vector<Vec4> reliefOf(const std::vector<ReliefBox>& boxes);

}  // namespace vt
