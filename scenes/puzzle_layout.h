#pragma once
// Where the puzzle board, its pieces and its camera stand. The scene and the level tool's input
// scripts both read these numbers, so a drag computed by the tool lands where the game puts things.
//
// World axes: board cell i,j is the column at world (i, y, j) (the board parent sits at the
// origin); the spawn area lies beyond the board in +z, nearer the camera, lower on the screen.
//
// Heights, chosen so that overlaps decide placement and touching never does:
//   column (unit cube):   raised y = 1 spans 0.5..1.5, standby y = 0 spans -0.5..0.5
//   piece block volume:   root y = 1, 0.9 cube, spans 0.55..1.45
// A raised column overlaps a block over its cell; a lowered one is 0.05 below it. Blocks on
// neighbouring cells are 0.1 apart, and the table volumes around the board stop exactly at the
// board's edge, so a piece wholly on free cells overlaps nothing.
#include <array>

#include "engine/math.h"

namespace vt::layout {

inline constexpr int kBoardCells = 10;

inline constexpr float kColumnRaisedY = 1.0f;
inline constexpr float kColumnStandbyY = 0.0f;
inline constexpr float kColumnSpeed = 2.0f;  // a column sinks or rises in half a second
inline constexpr float kColumnSize = 1.0f;

inline constexpr float kPieceY = 1.0f;
inline constexpr float kBlockVolume = 0.9f;
inline constexpr float kBlockShape = 0.94f;

// The board base: a slab under the columns.
inline const Vec3 kGroundPosition{4.5f, -1.0f, 4.5f};
inline const Vec3 kGroundSize{10.6f, 1.0f, 10.6f};
inline constexpr float kGroundStandbyY = -4.0f;
inline constexpr float kGroundSpeed = 6.0f;

// The table volumes cover the piece layer everywhere off the board, out to this distance: far
// beyond anywhere a pointer can take a piece, and 2^20 + 0.5 so that every edge and centre of
// those volumes is exact in floats and they still stop exactly at the board's edge.
inline constexpr float kTableReach = 1048576.5f;

// Spawn slots (piece root positions; whole x and z, so the first snap keeps them). An ordinary
// slot holds any template within x -1..2, z 0..2 of its root; slots are far enough apart that no
// two such pieces touch. The first row starts two cells in front of the board: seen from the
// camera, a piece one cell nearer would lie over the front face of the board's base.
inline const std::array<Vec3, 8> kOrdinarySlotPositions{{
    {-1.0f, kPieceY, 13.0f}, {4.0f, kPieceY, 13.0f}, {9.0f, kPieceY, 13.0f},
    {-1.0f, kPieceY, 17.0f}, {4.0f, kPieceY, 17.0f}, {9.0f, kPieceY, 17.0f},
    {-1.0f, kPieceY, 21.0f}, {4.0f, kPieceY, 21.0f},
}};
inline const Vec3 kLongSxSlot{0.0f, kPieceY, 25.0f};   // entry "2": bar of 4 along x
inline const Vec3 kLongDxSlot{10.0f, kPieceY, 21.0f};  // entry "10": bar of 5 along z

// The main camera looks down at kCameraPitchDegrees below the horizon, towards -z, at the middle
// of the board and the spawn area; orthographic, sized by CameraSizeManager (13 at 540 x 960) or
// larger where the board and every spawn slot need it (board/camera_framing.h).
inline const Vec3 kCameraTarget{4.5f, kPieceY, 12.5f};
inline constexpr float kCameraPitchDegrees = 60.0f;
inline constexpr float kCameraDistance = 40.0f;
inline const Color kCameraBackground{0.12f, 0.14f, 0.22f, 1.0f};

// The screen the level tool's scripts are made for.
inline const Vec2 kScriptScreen{540.0f, 960.0f};

}  // namespace vt::layout
