#pragma once
// Where the puzzle board, its pieces and its camera stand. The scene and the level tool's input
// scripts both read these numbers, so a drag computed by the tool lands where the game puts things.
//
// World axes: board cell i,j is the column at world (i, y, j) (the board parent sits at the
// origin); the spawn area lies beyond the board in +z, nearer the camera, lower on the screen
// (portrait), or beyond it in +x, right of it on the screen (landscape).
//
// Heights, chosen so that overlaps decide placement and touching never does:
//   column (unit cube):   raised y = 1 spans 0.5..1.5, standby y = 0 spans -0.5..0.5
//   piece block volume:   root y = 1, 0.9 cube, spans 0.55..1.45
// A raised column overlaps a block over its cell; a lowered one is 0.05 below it. Blocks on
// neighbouring cells are 0.1 apart, and the table volumes around the board stop exactly at the
// board's edge, so a piece wholly on free cells overlaps nothing.
#include <array>

#include "engine/math.h"
#include "engine/widgets.h"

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

// Spawn slots (piece root positions; whole x and z, so the first snap keeps them). A waiting
// piece is drawn and hit at its layout's tray scale about its root, so an ordinary slot holds any
// template within x -1..2, z 0..2 cells of the root, times the tray scale; picked up it grows to
// full size under the pointer (board/drag_obj.h), and it shrinks again when it is sent back.
// Full size, three rows of slots would not fit under the board at the size table's camera size
// on a 9:16 screen; small, two rows do, with room to the side for the long bars.
//
// The slots' order on the screen (rows from the top, each from the left) is the order the level
// checker assumes (levelgen/level_strategies.h, screenRankOfSlot): the ordinary slots in array
// order, then the bar of five ("10"), then the bar of four ("2"). Every layout keeps it.
struct SpawnLayout {
    std::array<Vec3, 8> ordinary;
    Vec3 longSx;  // entry "2": bar of 4 along x
    Vec3 longDx;  // entry "10": bar of 5 along z
    float trayScale;
    Vec3 cameraTarget;  // what the camera looks at before the framing places the content
    bool portrait;      // framed like the 540 x 960 reference (else: under the header)
};

// Portrait (width < height): the slots under the board, in two rows of four; the bar of five at
// the right end of the second row, the bar of four under the second row's left end. The rows
// start two cells in front of the board: seen from the camera, a piece one cell nearer would lie
// over the front face of the board's base. Its width, board and slots, is what a screen of ratio
// 0.49 shows at the table's size 13 (with the camera aimed at its middle); its depth fits at
// 1536 x 2048 under the size 12.
inline constexpr float kTrayScale = 0.55f;
// How far beside a piece's block, in reference pixels, a press that hits nothing else still takes
// it: 16 CSS px on a 360-wide phone, so a waiting bar one small block wide is a 44 px target.
inline constexpr float kPiecePickReach = 24.0f;
inline const SpawnLayout kPortraitLayout{
    {{
        {-1.0f, kPieceY, 12.0f}, {2.0f, kPieceY, 12.0f}, {5.0f, kPieceY, 12.0f}, {8.0f, kPieceY, 12.0f},
        {-1.0f, kPieceY, 15.0f}, {2.0f, kPieceY, 15.0f}, {5.0f, kPieceY, 15.0f}, {8.0f, kPieceY, 15.0f},
    }},
    {0.0f, kPieceY, 18.0f},
    {10.0f, kPieceY, 15.0f},
    kTrayScale,
    {4.225f, kPieceY, 9.0f},  // the middle of the slots' width, a little left of the board's
    true,
};

// Landscape (width >= height): the slots right of the board, in rows of three beside it, the bar
// of five at the end of the third row, the bar of four under that row. There is room for larger
// waiting pieces there; the width is what a square screen shows at the table's size 12.
inline constexpr float kLandscapeTrayScale = 0.75f;
inline const SpawnLayout kLandscapeLayout{
    {{
        {12.0f, kPieceY, 0.0f}, {16.0f, kPieceY, 0.0f}, {20.0f, kPieceY, 0.0f},
        {12.0f, kPieceY, 4.0f}, {16.0f, kPieceY, 4.0f}, {20.0f, kPieceY, 4.0f},
        {12.0f, kPieceY, 8.0f}, {16.0f, kPieceY, 8.0f},
    }},
    {12.0f, kPieceY, 12.0f},
    {20.0f, kPieceY, 8.0f},
    kLandscapeTrayScale,
    {10.5f, kPieceY, 5.0f},
    false,
};

// The layout for a screen of this shape: chosen once, when the scene is built.
inline const SpawnLayout& spawnLayoutFor(Vec2 screen) {
    return isLandscape(screen) ? kLandscapeLayout : kPortraitLayout;
}

// The main camera looks down at kCameraPitchDegrees below the horizon, towards -z, at the layout's
// camera target; orthographic, sized by CameraSizeManager's table (board/camera_framing.h keeps
// that size wherever the board and the slots fit in it, and places them between the bands).
inline constexpr float kCameraPitchDegrees = 60.0f;
inline constexpr float kCameraDistance = 40.0f;
inline const Color kCameraBackground{0.12f, 0.14f, 0.22f, 1.0f};

// The screen the level tool's scripts are made for.
inline const Vec2 kScriptScreen{540.0f, 960.0f};

}  // namespace vt::layout
