#include "scenes/puzzle_board.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

#include "board/camera_framing.h"
#include "board/camera_size_manager.h"
#include "board/drag_obj.h"
#include "board/move_up.h"
#include "board/piece_feedback.h"
#include "board/snap_to_grid.h"
#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/physics_world.h"
#include "engine/shape.h"
#include "levelmodel/level_text.h"
#include "scenes/puzzle_layout.h"
#include "scenes/widget_build.h"

namespace vt {

static_assert(std::tuple_size_v<decltype(layout::SpawnLayout::ordinary)> == static_cast<size_t>(kOrdinarySlots),
              "one laid-out position per ordinary spawn slot");
static_assert(layout::kBoardCells == kBoardSize);

namespace {

// Piece colours, told apart also with the common colour-vision deficiencies: the hues of a
// palette chosen for that, with their lightness spread, so that two neighbours also differ in
// brightness. The first eight go to the ordinary spawn slots in order, so neighbouring slots never
// share a hue; the long pieces' slots take the hues of the slots farthest from them.
const Color kPalette[] = {
    {0.84f, 0.37f, 0.00f, 1}, {0.34f, 0.71f, 0.91f, 1}, {0.94f, 0.89f, 0.26f, 1}, {0.00f, 0.62f, 0.45f, 1},
    {0.80f, 0.47f, 0.65f, 1}, {0.90f, 0.62f, 0.00f, 1}, {0.00f, 0.45f, 0.70f, 1}, {0.55f, 0.36f, 0.22f, 1},
};
constexpr int kLongSxColor = 2;  // the slot of the entry "2" lies below slots 4 and 5, or 6
constexpr int kLongDxColor = 0;  // the slot of the entry "10" lies beside slot 7

void addTableVolume(Scene& scene, std::vector<Ref<SceneObject>>& out, Vec3 min, Vec3 max) {
    SceneObject& t = scene.create("table" + std::to_string(out.size()));
    t.setLocalPosition((min + max) * 0.5f);
    BoxVolume& v = t.add<BoxVolume>();
    v.size = max - min;
    v.pickable = false;  // invisible: the pointer must reach the pieces lying inside it
    out.push_back(&t);
}

SceneObject& makeTemplate(Scene& scene, int index, const PieceTemplate& shape, float trayScale) {
    SceneObject& root = scene.createTemplate("piece" + std::to_string(index));
    root.setTag("Obstacle");
    // Created at a spawn slot, a piece waits at the tray's size; a drag makes it full size.
    root.setLocalScale(Vec3(trayScale));
    // A grabbed piece stays under the pointer where it was taken: a jump to the pointer would move
    // it by up to the piece's length, depending on the block pressed.
    root.add<dragObj>().keepGrab = true;
    root.add<snapToGrid>();
    root.add<Body>().kinematic = true;
    root.add<DrawHint>();
    root.add<PieceFeedback>();
    int k = 0;
    for (const BlockOffset& b : shape.blocks) {
        SceneObject& part = scene.createTemplatePart("block" + std::to_string(k++), root);
        part.setLocalPosition({static_cast<float>(b.x), 0.0f, static_cast<float>(b.z)});
        BoxVolume& volume = part.add<BoxVolume>();
        volume.size = Vec3(layout::kBlockVolume);
        // A waiting piece is drawn small, a bar one block wide narrower than a fingertip: a press
        // just beside it takes it too.
        volume.pickReach = layout::kPiecePickReach;
        BoxShape& s = part.add<BoxShape>();
        s.size = Vec3(layout::kBlockShape);
        s.color = pieceColor(index);
        part.add<dragsub>();
    }
    return root;
}

// The corners of the box that holds the board (columns raised or lowered) and of the box that
// holds whatever any spawn slot can hold: what the camera must keep in view. Two boxes, not one:
// one round both would add a corner as deep as the pieces and as low as the board, below either.
std::vector<Vec3> viewedCorners(const PuzzleBoard& r, const PieceSet& pieces, float trayScale) {
    using namespace layout;
    std::vector<Vec3> corners;
    auto addBox = [&](Vec3 lo, Vec3 hi) {
        for (int k = 0; k < 8; ++k) corners.push_back({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
    };
    addBox({-0.5f, kColumnStandbyY - kColumnSize * 0.5f, -0.5f},
           {kBoardCells - 0.5f, kColumnRaisedY + kColumnSize * 0.5f, kBoardCells - 0.5f});
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto cover = [&](Vec3 slot, const PieceTemplate& t) {
        for (const BlockOffset& b : t.blocks) {
            Vec3 c = slot + Vec3(static_cast<float>(b.x), 0.0f, static_cast<float>(b.z)) * trayScale;
            lo = glm::min(lo, c - Vec3(0.5f * trayScale));
            hi = glm::max(hi, c + Vec3(0.5f * trayScale));
        }
    };
    for (int k = 0; k < pieces.size(); ++k) {
        const PieceTemplate& t = pieces.at(k);
        switch (spawnSlotOf(std::to_string(k))) {
        case SpawnSlotKind::LongSx: cover(r.longsizedplacesx, t); break;
        case SpawnSlotKind::LongDx: cover(r.longsizedplacedx, t); break;
        case SpawnSlotKind::Ordinary:
            for (Vec3 slot : r.placeholders) cover(slot, t);
            break;
        }
    }
    if (lo.x <= hi.x) addBox(lo, hi);
    return corners;
}

}  // namespace

Color pieceColor(int index) {
    constexpr int n = static_cast<int>(std::size(kPalette));
    return kPalette[((index % n) + n) % n];
}

std::vector<SlotColor> slotColors(const std::vector<Vec3>& ordinary, Vec3 longSx, Vec3 longDx) {
    std::vector<SlotColor> out;
    for (size_t k = 0; k < ordinary.size(); ++k) out.push_back({ordinary[k], pieceColor(static_cast<int>(k))});
    out.push_back({longSx, pieceColor(kLongSxColor)});
    out.push_back({longDx, pieceColor(kLongDxColor)});
    return out;
}

Vec2 dragPixelFor(const Camera& cam, Vec2 screen, Vec3 root, Vec2 offset) {
    Vec3 px = cam.worldToScreen({root.x - offset.x, root.y, root.z - offset.y}, screen);
    return {px.x, px.y};
}

PuzzleBoard buildPuzzleBoard(Scene& scene, const PieceSet& pieces) {
    using namespace layout;
    PuzzleBoard r;

    r.board = &scene.create("board");
    for (int i = 0; i < kBoardCells; ++i)
        for (int j = 0; j < kBoardCells; ++j) {
            SceneObject& c = scene.create("col", r.board.get());
            c.setTag("GroundPiece");
            // The scene places a column at its raised height; it sinks to standby when created.
            c.setLocalPosition({static_cast<float>(i), kColumnRaisedY, static_cast<float>(j)});
            moveUp& m = c.add<moveUp>();
            m.standbyY = kColumnStandbyY;
            m.speed = kColumnSpeed;
            c.add<renameCols>();
            BoxShape& s = c.add<BoxShape>();
            s.size = Vec3(kColumnSize);
            s.color = (i + j) % 2 ? Color{0.78f, 0.80f, 0.86f, 1} : Color{0.70f, 0.73f, 0.80f, 1};
            c.add<BoxVolume>().size = Vec3(kColumnSize);
            r.columns.push_back(&c);
        }

    r.ground = &scene.create("ground");
    r.ground->setLocalPosition(kGroundPosition);
    moveUp& gm = r.ground->add<moveUp>();
    gm.standbyY = kGroundStandbyY;
    gm.speed = kGroundSpeed;
    BoxShape& gs = r.ground->add<BoxShape>();
    gs.size = kGroundSize;
    gs.color = {0.32f, 0.34f, 0.42f, 1};

    // The piece layer off the board: left and right of it over the whole depth, and in front and
    // behind it over the board's width. Each stops at the board's edge, where a block on an edge
    // cell only touches it.
    const float lo = -0.5f, hi = kBoardCells - 0.5f;
    const float y0 = kPieceY - kColumnSize * 0.5f, y1 = kPieceY + kColumnSize * 0.5f;
    addTableVolume(scene, r.table, {-kTableReach, y0, -kTableReach}, {lo, y1, kTableReach});
    addTableVolume(scene, r.table, {hi, y0, -kTableReach}, {kTableReach, y1, kTableReach});
    addTableVolume(scene, r.table, {lo, y0, -kTableReach}, {hi, y1, lo});
    addTableVolume(scene, r.table, {lo, y0, hi}, {hi, y1, kTableReach});

    // Chosen once from the screen's shape, as the camera's size is; a window turned later keeps it.
    const SpawnLayout& spawn = spawnLayoutFor(scene.screenSize());
    r.portrait = spawn.portrait;
    r.trayScale = spawn.trayScale;
    r.placeholders.assign(spawn.ordinary.begin(), spawn.ordinary.end());
    r.longsizedplacesx = spawn.longSx;
    r.longsizedplacedx = spawn.longDx;
    const std::vector<SlotColor> colors = slotColors(r.placeholders, spawn.longSx, spawn.longDx);
    for (int k = 0; k < pieces.size(); ++k) {
        SceneObject& t = makeTemplate(scene, k, pieces.at(k), spawn.trayScale);
        t.get<PieceFeedback>()->slotColors = colors;
        r.prefabs.push_back(&t);
    }

    SceneObject& camObj = scene.create("Main Camera");
    const float pitch = glm::radians(kCameraPitchDegrees);
    camObj.setLocalPosition(spawn.cameraTarget + Vec3(0.0f, std::sin(pitch), std::cos(pitch)) * kCameraDistance);
    Camera& cam = camObj.add<Camera>();
    cam.main = true;
    cam.orthographicSize = 13.0f;
    cam.background = kCameraBackground;
    cam.aimAt(spawn.cameraTarget);
    // From the bottom of a lowered column up to the top of a raised one: holes read darker.
    cam.shadeFloor = kColumnStandbyY - kColumnSize * 0.5f;
    cam.shadeCeiling = kColumnRaisedY + kColumnSize * 0.5f;
    camObj.add<CameraSizeManager>().cam = &cam;
    CameraFraming& framing = camObj.add<CameraFraming>();
    framing.cam = &cam;
    framing.content = viewedCorners(r, pieces, spawn.trayScale);
    // A portrait screen keeps the reference's framing, scaled like the widgets, so that the board
    // stays clear of the start screen's title below it; a landscape one is centred between the bands,
    // left of the start screen's column where it leaves room for it.
    framing.followReference = spawn.portrait;
    framing.landscapeSideRoom = ui::kStartColumnW + 2 * ui::kEdge;
    r.camera = &cam;

    r.backdropColors = {
        kCameraBackground, {0.16f, 0.20f, 0.30f, 1}, {0.20f, 0.14f, 0.24f, 1}, {0.10f, 0.20f, 0.20f, 1},
        {0.24f, 0.18f, 0.14f, 1},
    };
    return r;
}

}  // namespace vt
