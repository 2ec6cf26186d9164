#pragma once
// The puzzle board part of the game scene: the columns, the board base, the table volumes that
// send back a piece dropped off the board, the piece templates, the spawn slots and the camera.
// Built before the scene is loaded; the numbers come from scenes/puzzle_layout.h.
#include <vector>

#include "board/piece_feedback.h"
#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/scene.h"
#include "levelmodel/piece_set.h"

namespace vt {

class Camera;

struct PuzzleBoard {
    Ref<SceneObject> board;                 // parent of the columns, at the world origin
    std::vector<Ref<SceneObject>> columns;  // cell i,j at index i * 10 + j
    Ref<SceneObject> ground;                // the board base
    std::vector<Ref<SceneObject>> table;    // volumes around the board at the pieces' height
    std::vector<Ref<SceneObject>> prefabs;  // piece templates by template index
    std::vector<Vec3> placeholders;         // ordinary spawn slots, in the order they are used
    Vec3 longsizedplacesx{0.0f};            // spawn slot of the entry "2"
    Vec3 longsizedplacedx{0.0f};            // spawn slot of the entry "10"
    float trayScale = 1.0f;                 // the size of a piece waiting at its slot
    bool portrait = true;                   // slots under the board (else right of it)
    Ref<Camera> camera;                     // the main camera, sized by CameraSizeManager
    std::vector<Color> backdropColors;      // backdrop colours to choose from
};

PuzzleBoard buildPuzzleBoard(Scene& scene, const PieceSet& pieces);

// The pointer pixel at which a drag step puts a piece root at root: the pixel of the point at the
// root's height that the drag's offset (dragOffsetFrom) shifts onto root. One drag step there is
// enough.
Vec2 dragPixelFor(const Camera& cam, Vec2 screen, Vec3 root, Vec2 offset);

// The piece palette, by place (index 0 to 7 are the ordinary slots' colours; it wraps round).
Color pieceColor(int index);
// The colour of each spawn slot's pieces: ordinary slots in order, then the two long slots.
std::vector<SlotColor> slotColors(const std::vector<Vec3>& ordinary, Vec3 longSx, Vec3 longDx);

}  // namespace vt
