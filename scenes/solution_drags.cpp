#include "scenes/solution_drags.h"

#include <cmath>
#include <optional>

#include "board/drag_obj.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "levelgen/level_solver.h"
#include "scenes/puzzle_board.h"
#include "platform/platform.h"

namespace vt {

namespace {
Vec2 wholePixel(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }
}  // namespace

DragPlan planDrags(const PieceSet& pieces, const std::vector<PiecePlacement>& placements, Vec2 screen) {
    DragPlan plan;
    Scene scene{Platform{}};
    scene.setScreenSize(screen);
    PuzzleBoard board = buildPuzzleBoard(scene, pieces);
    scene.load();
    const Camera& cam = *board.camera;

    size_t ordinary = 0;
    for (size_t e = 0; e < placements.size(); ++e) {
        const PiecePlacement& pl = placements[e];
        const std::string which = "piece " + std::to_string(e);
        Vec3 slot;
        switch (spawnSlotOf(pl.entry)) {
        case SpawnSlotKind::LongDx: slot = board.longsizedplacedx; break;
        case SpawnSlotKind::LongSx: slot = board.longsizedplacesx; break;
        case SpawnSlotKind::Ordinary:
            if (ordinary >= board.placeholders.size()) {
                plan.error = which + ": more ordinary pieces than spawn slots";
                return plan;
            }
            slot = board.placeholders[ordinary++];
            break;
        }
        if (pl.templateIndex < 0 || static_cast<size_t>(pl.templateIndex) >= board.prefabs.size()) {
            plan.error = which + ": no template " + std::to_string(pl.templateIndex);
            return plan;
        }
        SceneObject& piece = scene.instantiate(*board.prefabs[static_cast<size_t>(pl.templateIndex)], slot, identityRotation());

        std::optional<Vec2> press;
        for (SceneObject* block : piece.children()) {
            Vec3 p = cam.worldToScreen(block->worldPosition(), screen);
            Vec2 px = wholePixel({p.x, p.y});
            SceneObject* hit = scene.physics().pick(scene, px);
            if (hit && hit->parent() == &piece) {
                press = px;
                break;
            }
        }
        if (!press) {
            plan.error = which + ": the pointer cannot reach it at its spawn slot";
            return plan;
        }
        Vec3 target{static_cast<float>(pl.i), slot.y, static_cast<float>(pl.j)};
        Vec2 offset = dragOffsetFrom(*piece.get<dragObj>(), cam, screen, *press, piece.worldPosition());
        Vec2 release = wholePixel(dragPixelFor(cam, screen, target, offset));
        if (release.x < 0 || release.y < 0 || release.x >= screen.x || release.y >= screen.y) {
            plan.error = which + ": its cell is off the screen";
            return plan;
        }
        plan.drags.push_back({*press, release});
        piece.setWorldPosition(target);
    }
    return plan;
}

DragPlan planLevelSolution(const PieceSet& pieces, const std::string& levelText, Vec2 screen) {
    TextResult<SolvedLevel> solved = solveLevelText(levelText, pieces);
    if (!solved) {
        DragPlan plan;
        plan.error = solved.error();
        return plan;
    }
    const SolvedLevel& s = solved.value();
    std::vector<PiecePlacement> placements;
    for (size_t e = 0; e < s.roots.size(); ++e)
        placements.push_back({s.level.entries[e], s.puzzle.pieces[e].templateIndex, s.roots[e].i, s.roots[e].j});
    return planDrags(pieces, placements, screen);
}

namespace {
int pixelOf(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

long long writeDragScript(const std::vector<Drag>& drags, long long firstFrame, std::ostream& out) {
    constexpr int kMoves = 4;
    constexpr int kRest = 30;
    constexpr int kGap = 15;
    long long frame = firstFrame;
    long long lastRelease = firstFrame;
    for (const Drag& d : drags) {
        out << frame << " press " << pixelOf(d.press.x) << " " << pixelOf(d.press.y) << "\n";
        for (int k = 1; k <= kMoves; ++k) {
            Vec2 p = d.press + (d.release - d.press) * (static_cast<float>(k) / kMoves);
            out << frame + k << " move " << pixelOf(p.x) << " " << pixelOf(p.y) << "\n";
        }
        lastRelease = frame + kMoves + kRest;
        out << lastRelease << " release " << pixelOf(d.release.x) << " " << pixelOf(d.release.y) << "\n";
        frame = lastRelease + kGap;
    }
    return lastRelease;
}

long long framesUntilDraggable(size_t pieceCount) { return 200 + 6 * static_cast<long long>(pieceCount); }

}  // namespace vt
