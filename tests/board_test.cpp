// Dragging, snapping and the placement check of pieces on the puzzle board, and the camera fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/camera_size_manager.h"
#include "board/drag_obj.h"
#include "board/move_up.h"
#include "board/piece_count.h"
#include "board/piece_feedback.h"
#include "board/snap_to_grid.h"
#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/shape.h"
#include "engine/physics_world.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "levelmodel/level_text.h"
#include "platform/testing/test_platform.h"
#include "scenes/puzzle_board.h"
#include "levelgen/level_solver.h"
#include "scenes/puzzle_layout.h"
#include "scenes/solution_drags.h"

#include "platform/local/dir_resources.h"

namespace vt {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped texts, read as the game reads them.
std::string readData(const std::string& path) { return DirResources(VT_SOURCE_DATA_DIR).load(path).value_or(""); }

PieceSet shippedPieces() {
    auto set = PieceSet::parse(readData("pieces"));
    if (!set) throw std::runtime_error(set.error());
    return std::move(set).value();
}

// Counts what reaches an object: named dragEnd messages and pointer events.
struct Probe final : BehaviourBase<Probe> {
    int dragEnds = 0, drags = 0, releases = 0, clicks = 0;
    Probe() { bindOperation("dragEnd", &Probe::onDragEnd); }
    void onDragEnd() { ++dragEnds; }
    void onPointerDrag() override { ++drags; }
    void onPointerRelease() override { ++releases; }
    void onPointerClick() override { ++clicks; }
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Snapping, RoundsHalfToEvenAndKeepsY) {
    struct Case {
        float in, out;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{4.4f, 4},
                   Case{6.6f, 7}, Case{-0.49f, 0}, Case{7.0f, 7}, Case{1e7f + 1, 1e7f + 1}})
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(snapPosition({2.5f, 1.25f, -3.5f}), Vec3(2, 1.25f, -4));
}

// Stands in for the game controller as the owner of the count.
struct CountOwner final : BehaviourBase<CountOwner> {};

// The real puzzle board on recording platforms, with a count registered as the controller would.
struct BoardTest : ::testing::Test {
    TestPlatform tp;
    std::unique_ptr<Scene> scene;
    PieceSet pieces = shippedPieces();
    PuzzleBoard board;
    int32_t piecestogo = 0;
    CountOwner* countOwner = nullptr;

    void SetUp() override {
        scene = std::make_unique<Scene>(tp.platform());
        board = buildPuzzleBoard(*scene, pieces);
        scene->load();
        frames(40);  // the columns settle at standby height
        countOwner = &scene->create("controller").add<CountOwner>();
        registerPieceCount(*countOwner, piecestogo);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(kFrame);
    }
    SceneObject& spawn(int templateIndex, Vec3 at) {
        return scene->instantiate(*board.prefabs.at(static_cast<size_t>(templateIndex)), at, identityRotation());
    }
    SceneObject& column(int i, int j) { return *board.columns.at(static_cast<size_t>(i * 10 + j)); }
    void raise(int i, int j) {
        column(i, j).get<moveUp>()->raiseNow();
        frames(40);
        ASSERT_EQ(column(i, j).localPosition().y, layout::kColumnRaisedY);
    }
    Vec2 pixelOf(Vec3 world) const {
        Vec3 p = board.camera->worldToScreen(world, scene->screenSize());
        return {p.x, p.y};
    }
    // What a press at pixel keeps between the pointer's point and the piece's root.
    Vec2 offsetOf(const SceneObject& piece, Vec2 pixel) const {
        return dragOffsetFrom(*piece.get<dragObj>(), *board.camera, scene->screenSize(), pixel, piece.worldPosition());
    }
    // The player's drag, through the real pointer path: press on the piece's first block, move
    // in a few steps, hold at the pixel that leaves the root at target, release. Returns when the
    // release frame (frame 0 of the check window) has run.
    void drag(SceneObject& piece, Vec3 target) {
        SceneObject* block = piece.children().at(0);
        Vec2 from = pixelOf(block->worldPosition());
        SceneObject* hit = scene->physics().pick(*scene, from);
        ASSERT_TRUE(hit && hit->parent() == &piece) << "the press would miss the piece";
        Vec2 to = dragPixelFor(*board.camera, scene->screenSize(), target, offsetOf(piece, from));
        scene->input().pointerPress(from);
        frames(1);
        for (int k = 1; k <= 4; ++k) {
            scene->input().pointerMove(from + (to - from) * (static_cast<float>(k) / 4.0f));
            frames(1);
        }
        frames(30);  // the root closes in on target while the pointer rests
        scene->input().pointerRelease(to);
        frames(1);
    }
    void dropAndDecide(SceneObject& piece, Vec3 target) {
        drag(piece, target);
        frames(6);
    }
};

TEST_F(BoardTest, APieceIsSnappedWhenCreatedAndKeepsThatAsItsStartPosition) {
    SceneObject& p = spawn(0, {2.5f, 1, -3.5f});
    expectNear(p.worldPosition(), {2, 1, -4}, 0);
    expectNear(p.get<snapToGrid>()->startpos, {2, 1, -4}, 0);
}

TEST_F(BoardTest, ADroppedPieceIsSnappedWhereItLies) {
    SceneObject& p = spawn(0, board.placeholders[0]);
    p.setWorldPosition({4.4f, 1, 6.6f});
    p.sendMessage("dragEnd");
    expectNear(p.worldPosition(), {4, 1, 7}, 0);
    frames(6);
    expectNear(p.worldPosition(), {4, 1, 7}, 0);  // a free cell: it stays
}

TEST_F(BoardTest, PressAndReleaseWithoutMovingSendsDragEndOnceAndTheSpawnAreaSendsItBack) {
    SceneObject& p = spawn(6, board.placeholders[2]);
    Probe& probe = p.add<Probe>();
    Vec2 at = pixelOf(p.children().at(0)->worldPosition());
    scene->input().pointerPress(at);
    frames(1);
    scene->input().pointerRelease(at);
    frames(1);
    EXPECT_EQ(probe.dragEnds, 1);
    EXPECT_EQ(probe.drags, 0);
    EXPECT_EQ(probe.releases, 1);  // passed on from the block, once
    EXPECT_EQ(probe.clicks, 1);
    frames(6);
    expectNear(p.worldPosition(), board.placeholders[2], 0);
    EXPECT_FALSE(p.get<snapToGrid>()->inplace);
    EXPECT_TRUE(tp.audio.played.empty());
}

// A piece waits at its slot drawn small; taken, it grows to full size around the point pressed,
// which stays under the pointer, whichever block that was; it lies on the board at full size and
// goes back small, by a refused drop or sent home.
TEST_F(BoardTest, AWaitingPieceIsSmallGrowsUnderThePointerWhenTakenAndShrinksWhenSentBack) {
    ASSERT_LT(board.trayScale, 1.0f);
    const Vec3 small(board.trayScale), full(1.0f);
    SceneObject& p = spawn(12, board.placeholders[5]);  // the big corner: blocks up to 2 cells from the root
    EXPECT_EQ(p.localScale(), small);
    for (size_t k : {size_t{0}, size_t{2}, size_t{4}}) {
        SceneObject* block = p.children().at(k);
        const Vec2 at = pixelOf(block->worldPosition());
        ASSERT_EQ(scene->physics().pick(*scene, at), block);
        scene->input().pointerPress(at);
        frames(1);
        scene->input().pointerMove(at + Vec2(1, 0));
        frames(1);
        EXPECT_EQ(p.localScale(), full);
        EXPECT_LT(glm::distance(pixelOf(block->worldPosition()), at + Vec2(1, 0)), 1.0f) << "block " << k;
        scene->input().pointerRelease(at + Vec2(1, 0));
        frames(7);  // over the spawn area: refused
        expectNear(p.worldPosition(), board.placeholders[5], 0);
        EXPECT_EQ(p.localScale(), small) << "block " << k;
    }
    dropAndDecide(p, {3, 1, 3});
    ASSERT_TRUE(p.get<snapToGrid>()->inplace);
    EXPECT_EQ(p.localScale(), full);
    ASSERT_TRUE(p.get<snapToGrid>()->sendHome());
    expectNear(p.worldPosition(), board.placeholders[5], 0);
    EXPECT_EQ(p.localScale(), small);
}

// A waiting bar of one small block's width is narrower than a fingertip: a press beside it that
// hits nothing else takes it, within its reach and not beyond it; a press on
// the board takes what is there.
TEST_F(BoardTest, APressJustBesideASmallWaitingPieceTakesIt) {
    SceneObject& bar = spawn(10, board.longsizedplacedx);  // the bar of five along z, one block wide
    SceneObject& other = spawn(0, board.placeholders[3]);
    const float reach = layout::kPiecePickReach * widgetScale(scene->screenSize());
    auto pixelRect = [&](const SceneObject& piece) {
        Vec2 lo(1e9f), hi(-1e9f);
        for (const SceneObject* b : piece.children()) {
            const WorldBox box = b->get<BoxVolume>()->worldBox();
            for (int k = 0; k < 8; ++k) {
                Vec2 p = pixelOf({k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z});
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            }
        }
        return std::pair{lo, hi};
    };
    const auto [lo, hi] = pixelRect(bar);
    const float midY = (lo.y + hi.y) * 0.5f;
    struct Case {
        Vec2 at;
        const SceneObject* takes;
    };
    const Case cases[] = {
        {{hi.x + reach * 0.5f, midY}, &bar},  {{hi.x + reach - 1.0f, midY}, &bar}, {{hi.x + reach + 2.0f, midY}, nullptr},
        {{lo.x - reach * 0.5f, midY}, &bar},  {{(lo.x + hi.x) * 0.5f, hi.y + reach * 0.5f}, &bar},
        {pixelOf(other.children().at(0)->worldPosition()), &other},
    };
    for (const Case& c : cases) {
        SceneObject* hit = scene->physics().pick(*scene, c.at);
        EXPECT_EQ(hit ? hit->parent() : nullptr, c.takes) << c.at.x << "," << c.at.y;
    }
    // A press on a column of the board takes the column, never a waiting piece near it.
    const Vec2 onBoard = pixelOf({9, layout::kColumnStandbyY + 0.5f, 9});
    SceneObject* hit = scene->physics().pick(*scene, onBoard);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->tag(), "GroundPiece");
    // The reach works through the real pointer path: the drag starts from beside the bar.
    scene->input().pointerPress({hi.x + reach * 0.5f, midY});
    frames(1);
    scene->input().pointerMove({hi.x + reach * 0.5f - 30.0f, midY - 200.0f});
    frames(1);
    EXPECT_EQ(bar.localScale(), Vec3(1.0f)) << "taken: full size";
    scene->input().pointerRelease({hi.x + reach * 0.5f - 30.0f, midY - 200.0f});
    frames(7);
}

TEST_F(BoardTest, ThePlacementCountFollowsEveryRowOfTheTable) {
    piecestogo = 2;
    SceneObject& a = spawn(0, board.placeholders[0]);
    SceneObject& b = spawn(0, board.placeholders[1]);
    auto& snapA = *a.get<snapToGrid>();

    // Not in place, no overlap: stays, sounds, one fewer to go; decided in frame 6, not before.
    drag(a, {5, 1, 5});
    frames(5);
    EXPECT_EQ(piecestogo, 2);
    EXPECT_FALSE(snapA.inplace);
    frames(1);
    EXPECT_EQ(piecestogo, 1);
    EXPECT_TRUE(snapA.inplace);
    expectNear(a.worldPosition(), {5, 1, 5}, 0);
    ASSERT_EQ(tp.audio.clips(), std::vector<std::string>{"rightmove"});
    EXPECT_EQ(tp.audio.played[0].volume, 1.0f);

    // In place, no overlap: stays, sounds, count unchanged.
    dropAndDecide(a, {6, 1, 6});
    EXPECT_EQ(piecestogo, 1);
    EXPECT_TRUE(snapA.inplace);
    expectNear(a.worldPosition(), {6, 1, 6}, 0);
    EXPECT_EQ(tp.audio.played.size(), 2u);

    dropAndDecide(b, {2, 1, 2});
    EXPECT_EQ(piecestogo, 0);

    // In place, onto another piece: back to its spawn slot within frames 4 to 6, one more to go.
    drag(a, {2, 1, 2});
    frames(3);
    expectNear(a.worldPosition(), {2, 1, 2}, 0);
    EXPECT_TRUE(snapA.checktrigger);
    frames(3);
    expectNear(a.worldPosition(), snapA.startpos, 0);
    EXPECT_EQ(piecestogo, 1);
    EXPECT_FALSE(snapA.inplace);
    EXPECT_FALSE(snapA.checktrigger);
    EXPECT_FALSE(snapA.nomatch);
    expectNear(b.worldPosition(), {2, 1, 2}, 0);  // the piece it landed on stays
    // No rightmove for a piece sent back; its slide back has a soft sound of its own.
    const std::string r = "rightmove", w = "wrongmove";
    EXPECT_EQ(tp.audio.clips(), (std::vector<std::string>{r, r, r, w}));

    // Not in place, onto a raised column: back, count unchanged.
    raise(7, 7);
    dropAndDecide(a, {7, 1, 7});
    expectNear(a.worldPosition(), snapA.startpos, 0);
    EXPECT_EQ(piecestogo, 1);
    EXPECT_FALSE(snapA.inplace);
    EXPECT_EQ(tp.audio.clips(), (std::vector<std::string>{r, r, r, w, w}));

    // Beside the raised column it fits.
    dropAndDecide(a, {7, 1, 8});
    EXPECT_EQ(piecestogo, 0);
}

// A quick flick: the last move and the release come in the same frame. The piece must land on
// the cell aimed at, not a row short of it.
TEST_F(BoardTest, AFastDropWithTheReleaseInTheMovesFrameLandsOnTheCellAimedAt) {
    struct Case {
        Vec3 target;
        int moves;
    };
    for (Case c : {Case{{3, 1, 4}, 1}, Case{{6, 1, 1}, 1}, Case{{1, 1, 8}, 2}, Case{{8, 1, 4}, 3}}) {
        SceneObject& p = spawn(1, board.placeholders[1]);
        SceneObject* block = p.children().at(0);
        Vec2 from = pixelOf(block->worldPosition());
        Vec2 to = dragPixelFor(*board.camera, scene->screenSize(), c.target, offsetOf(p, from));
        scene->input().pointerPress(from);
        frames(1);
        for (int k = 1; k < c.moves; ++k) {
            scene->input().pointerMove(from + (to - from) * (static_cast<float>(k) / c.moves));
            frames(1);
        }
        scene->input().pointerMove(to);
        scene->input().pointerRelease(to);
        frames(7);
        expectNear(p.worldPosition(), c.target, 0);
        EXPECT_TRUE(p.get<snapToGrid>()->inplace) << "row " << c.target.z;
        scene->destroy(p);
        frames(1);
    }
}

// What the drawing is told while a piece is held and after it is let go. Where the piece lies
// and when it is decided are the tests above; here only the picture changes.
TEST_F(BoardTest, AHeldPieceIsDrawnLiftedOverTheRestWithItsLandingCellsMarked) {
    raise(5, 5);
    SceneObject& p = spawn(1, board.placeholders[0]);  // a bar of two along x
    const auto& fb = *p.get<PieceFeedback>();
    const auto& hint = *p.get<DrawHint>();
    const Vec2 pressAt = pixelOf(p.children().at(0)->worldPosition());
    const Vec2 grab = offsetOf(p, pressAt);
    auto heldAt = [&](Vec3 root) {
        Vec2 to = dragPixelFor(*board.camera, scene->screenSize(), root, grab);
        scene->input().pointerMove(to);
        frames(1);
        std::vector<GroundMark> cells;
        for (const GroundMark& m : hint.marks)
            if (m.style != GroundMark::Style::shadow) cells.push_back(m);
        return cells;
    };
    scene->input().pointerPress(pressAt);
    frames(1);

    struct Case {
        Vec3 root;
        bool firstFree, secondFree;
    };
    // The marks lie on the tops of the cells the blocks would fill, level with the raised columns'
    // tops, never on a hole's floor a cell lower: in the tilted view that looks like another row.
    const float cellTop = layout::kPieceY + 0.5f;
    ASSERT_EQ(cellTop, layout::kColumnRaisedY + layout::kColumnSize * 0.5f);
    // Free hole floors; the second block on the raised column; both off the board on the table.
    for (Case c : {Case{{2.2f, 1, 3.1f}, true, true}, Case{{4.4f, 1, 4.8f}, true, false},
                   Case{{-4, 1, 2}, false, false}}) {
        std::vector<GroundMark> cells = heldAt(c.root);
        ASSERT_EQ(cells.size(), 2u);
        Vec3 snapped = snapPosition(p.worldPosition());
        EXPECT_NEAR(cells[0].centre.x, snapped.x, 1e-4f);
        EXPECT_NEAR(cells[0].centre.z, snapped.z, 1e-4f);
        EXPECT_NEAR(cells[0].centre.y, cellTop, 0.05f) << c.root.x;
        EXPECT_NEAR(cells[1].centre.y, cellTop, 0.05f) << c.root.x;
        EXPECT_EQ(cells[0].color, c.firstFree ? fb.freeColor : fb.blockedColor) << c.root.x;
        EXPECT_EQ(cells[1].color, c.secondFree ? fb.freeColor : fb.blockedColor) << c.root.x;
        EXPECT_EQ(cells[1].style, c.secondFree ? GroundMark::Style::outline : GroundMark::Style::crossed);
        EXPECT_TRUE(fb.held());
        EXPECT_TRUE(hint.onTop);
        // Lifted towards the camera: as high as lift, on the same pixels as where it lies.
        EXPECT_NEAR(hint.offset.get().y, fb.lift, 1e-5f);
        Vec3 lies = board.camera->worldToScreen(p.worldPosition(), scene->screenSize());
        Vec3 drawn = board.camera->worldToScreen(p.worldPosition() + hint.offset.get(), scene->screenSize());
        EXPECT_NEAR(drawn.x, lies.x, 0.01f);
        EXPECT_NEAR(drawn.y, lies.y, 0.01f);
        EXPECT_EQ(hint.marks.size(), 4u);  // and a shadow under each block
    }

    // Let go on the raised column: it settles, then slides back with the soft sound while the
    // check sends it to its slot, and the picture ends where the piece lies.
    Vec2 onRaised = dragPixelFor(*board.camera, scene->screenSize(), {4, 1, 5}, grab);
    scene->input().pointerMove(onRaised);
    scene->input().pointerRelease(onRaised);
    frames(1);
    EXPECT_FALSE(fb.held());
    EXPECT_TRUE(hint.marks.empty());
    EXPECT_FALSE(hint.onTop);
    EXPECT_GT(hint.offset.y, 0.0f);  // still falling into the cell
    frames(6);
    expectNear(p.worldPosition(), board.placeholders[0], 0);
    EXPECT_TRUE(hint.onTop);  // sliding back over the columns
    EXPECT_GT(glm::length(hint.offset), 3.0f);
    // It lies at its waiting size at once, but is drawn shrinking from the size it was held at.
    ASSERT_LT(p.localScale().x, 1.0f);
    EXPECT_GT(hint.scale * p.localScale().x, p.localScale().x + 0.05f);
    EXPECT_LE(hint.scale * p.localScale().x, 1.0f + 1e-5f);
    EXPECT_EQ(tp.audio.clips(), std::vector<std::string>{"wrongmove"});
    frames(static_cast<int>(fb.slideTime * 60) + 1);
    EXPECT_TRUE(hint.idle());

    // Let go on free cells: it falls, hops a little and rests.
    drag(p, {1, 1, 1});
    float highest = 0;
    for (int f = 0; f < static_cast<int>(fb.bounceTime * 60) + 1; ++f) {
        highest = std::max(highest, hint.offset.y);
        frames(1);
    }
    EXPECT_GT(highest, 0.0f);
    EXPECT_TRUE(hint.idle());
    expectNear(p.worldPosition(), {1, 1, 1}, 0);
}

TEST_F(BoardTest, PiecesAtNeighbouringSpawnSlotsNeverShareAColour) {
    std::vector<Vec3> slots = board.placeholders;
    slots.push_back(board.longsizedplacesx);
    slots.push_back(board.longsizedplacedx);
    std::vector<std::pair<Vec3, Color>> seen;
    for (Vec3 at : slots) {
        SceneObject& p = spawn(10, at);  // the same template everywhere: only the slot decides
        seen.emplace_back(at, p.children().at(0)->get<BoxShape>()->color);
    }
    for (size_t a = 0; a < seen.size(); ++a)
        for (size_t b = a + 1; b < seen.size(); ++b)
            if (glm::length(seen[a].first - seen[b].first) < 7.0f) {
                EXPECT_NE(seen[a].second, seen[b].second) << "slots " << a << " and " << b;
            }
}

TEST_F(BoardTest, WithNoControllerRegisteredAnAcceptedPieceStillCountsItselfPlaced) {
    piecestogo = 5;
    unregisterPieceCount(*countOwner, piecestogo);
    SceneObject& a = spawn(1, board.placeholders[0]);
    dropAndDecide(a, {3, 1, 3});
    EXPECT_TRUE(a.get<snapToGrid>()->inplace);
    EXPECT_EQ(tp.audio.played.size(), 1u);
    EXPECT_EQ(piecestogo, 5);

    // Registered, but the owner is destroyed (and has not taken the count back): nothing is
    // written through it.
    registerPieceCount(*countOwner, piecestogo);
    scene->destroy(countOwner->object());
    SceneObject& b = spawn(1, board.placeholders[1]);
    dropAndDecide(b, {6, 1, 6});
    EXPECT_TRUE(b.get<snapToGrid>()->inplace);
    EXPECT_EQ(piecestogo, 5);
}

TEST_F(BoardTest, APieceWithAnyBlockOffTheFreeBoardIsSentBack) {
    struct Case {
        int templateIndex;
        Vec3 root;
        bool stays;
    };
    // Template 1 is a bar of 2 along x, 10 a bar of 5 along z, 14 a cross reaching x -1..1.
    const Case cases[] = {
        {1, {8, 1, 0}, true},      {1, {9, 1, 0}, false},   {1, {-1, 1, 5}, false},  {1, {4, 1, -1}, false},
        {1, {4, 1, 10}, false},    {1, {0, 1, 9}, true},    {1, {-5, 1, 30}, false}, {10, {9, 1, 5}, true},
        {10, {9, 1, 6}, false},    {14, {1, 1, 7}, true},   {14, {0, 1, 7}, false},  {14, {5, 1, 8}, false},
        {1, board.placeholders[4], false}, {10, board.longsizedplacesx, false},
        // Far off the board, where the pointer can still take a piece while it is held.
        {1, {-300, 1, 4}, false},  {1, {4, 1, -5000}, false}, {1, {400, 1, 900}, false},
    };
    for (const Case& c : cases) {
        SceneObject& p = spawn(c.templateIndex, board.placeholders[0]);
        dropAndDecide(p, c.root);
        expectNear(p.worldPosition(), c.stays ? c.root : board.placeholders[0], 0);
        EXPECT_EQ(p.get<snapToGrid>()->inplace, c.stays) << c.templateIndex << " at " << c.root.x << "," << c.root.z;
        scene->destroy(p);
        frames(1);
    }
}

// The camera keeps the size table's own size on every portrait shape of the table: the board and
// the spawn slots are laid out to fit in it (tests/layout_test.cpp checks that they do, with the
// controls), so the framing never makes the board smaller than the table intends. On a landscape
// screen the content takes all the room between the bands: the board is larger than the table's
// size would make it.
TEST(BoardCamera, HasTheSizeTablesOwnSizeAtEveryShapeOfTheTable) {
    struct Case {
        Vec2 screen;
        float size;  // 0: landscape, under the table's 12
    };
    const Case cases[] = {
        {{1080, 2340}, 16.5f}, {{1080, 2220}, 15.5f}, {{540, 960}, 13},  {{720, 1280}, 13},
        {{1080, 1920}, 13},    {{1080, 2160}, 13},    {{1078, 2200}, 13}, {{1536, 2048}, 12}, {{1280, 720}, 0},
        {{844, 390}, 0},       {{1000, 1000}, 0},
    };
    const PieceSet pieces = shippedPieces();
    for (const Case& c : cases) {
        TestPlatform tp;
        Scene scene(tp.platform());
        scene.setScreenSize(c.screen);
        PuzzleBoard board = buildPuzzleBoard(scene, pieces);
        scene.load();
        scene.frame(kFrame);
        if (c.size > 0)
            EXPECT_EQ(board.camera->orthographicSize, c.size) << c.screen.x << "x" << c.screen.y;
        else
            EXPECT_LT(board.camera->orthographicSize, 12.0f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(BoardTest, AFullSetOfSpawnedPiecesOverlapsNothingButTheTable) {
    std::vector<SceneObject*> spawned;
    const int ordinary[] = {14, 11, 12, 9, 8, 7, 6, 13};
    for (size_t k = 0; k < board.placeholders.size(); ++k) spawned.push_back(&spawn(ordinary[k], board.placeholders[k]));
    spawned.push_back(&spawn(2, board.longsizedplacesx));
    spawned.push_back(&spawn(10, board.longsizedplacedx));
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) column(i, j).setLocalPosition({float(i), layout::kColumnRaisedY, float(j)});
    std::set<const SceneObject*> table;
    for (const Ref<SceneObject>& t : board.table) table.insert(t.get());
    for (auto& [a, b] : scene->physics().overlappingPairs()) {
        bool aTable = table.count(&a->object()) > 0, bTable = table.count(&b->object()) > 0;
        EXPECT_TRUE(aTable != bTable) << a->object().name() << " overlaps " << b->object().name();
    }
}

// The level tool's drags, played through the pointer on the real board with the level's columns
// raised and its pieces spawned as the level start spawns them, place every piece.
// Each level on a board of its own.
struct ShippedLevelDrags : BoardTest, ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelDrags, PlaceEveryPiece) {
    int n = GetParam();
    auto level = parseLevel(readData("Levels/level" + std::to_string(n)));
    ASSERT_TRUE(level) << level.error();
    auto puzzle = makePuzzle(level.value(), pieces);
    ASSERT_TRUE(puzzle) << puzzle.error();
    auto roots = solveOne(puzzle.value());
    ASSERT_TRUE(roots);

    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            if (puzzle.value().raised[i][j]) column(i, j).get<moveUp>()->raiseNow();
    frames(40);

    std::vector<PiecePlacement> placements;
    std::vector<SceneObject*> spawned;
    size_t ordinary = 0;
    for (size_t e = 0; e < roots->size(); ++e) {
        const std::string& entry = level.value().entries[e];
        int t = puzzle.value().pieces[e].templateIndex;
        placements.push_back({entry, t, (*roots)[e].i, (*roots)[e].j});
        SpawnSlotKind kind = spawnSlotOf(entry);
        Vec3 slot = kind == SpawnSlotKind::LongDx   ? board.longsizedplacedx
                    : kind == SpawnSlotKind::LongSx ? board.longsizedplacesx
                                                    : board.placeholders.at(ordinary++);
        spawned.push_back(&spawn(t, slot));
    }
    piecestogo = static_cast<int32_t>(spawned.size());
    DragPlan plan = planDrags(pieces, placements, scene->screenSize());
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(plan.drags.size(), spawned.size());

    for (const Drag& d : plan.drags) {
        scene->input().pointerPress(d.press);
        frames(1);
        for (int k = 1; k <= 4; ++k) {
            scene->input().pointerMove(glm::round(d.press + (d.release - d.press) * (static_cast<float>(k) / 4.0f)));
            frames(1);
        }
        frames(30);
        scene->input().pointerRelease(d.release);
        frames(15);
    }
    EXPECT_EQ(piecestogo, 0);
    for (size_t e = 0; e < spawned.size(); ++e)
        expectNear(spawned[e]->worldPosition(), {float((*roots)[e].i), layout::kPieceY, float((*roots)[e].j)}, 0);
}

// 999 has ten pieces with both long ones, 100 has both long ones too and 12 has one.
INSTANTIATE_TEST_SUITE_P(BoardTest, ShippedLevelDrags, ::testing::Values(0, 12, 100, 451, 999));

struct DragScene : ::testing::Test {
    TestPlatform tp;
    std::unique_ptr<Scene> scene;
    Camera* cam = nullptr;
    void SetUp() override {
        scene = std::make_unique<Scene>(tp.platform());
        SceneObject& c = scene->create("camera");
        c.setLocalPosition({2, 25, 20});
        cam = &c.add<Camera>();
        cam->main = true;
        cam->orthographicSize = 12;
        cam->aimAt({2, 0, 2});
    }
    SceneObject& pieceWithBlock(SceneObject& root) {
        SceneObject& block = scene->create("block", &root);
        block.add<BoxVolume>().size = Vec3(0.9f);
        block.add<dragsub>();
        return block;
    }
    Vec2 pixelOf(Vec3 world) const {
        Vec3 p = cam->worldToScreen(world, scene->screenSize());
        return {p.x, p.y};
    }
};

TEST_F(DragScene, TheRootGoesWhereThePointersRayMeetsItsHeightPlusTheTouchOffset) {
    SceneObject& root = scene->create("piece");
    root.setLocalPosition({1, 2, 1});
    dragObj& d = root.add<dragObj>();
    EXPECT_EQ(d.touchOffset, Vec2(0.7f, 0.7f));
    SceneObject& block = pieceWithBlock(root);
    scene->load();

    scene->input().pointerPress(pixelOf(block.worldPosition()));
    scene->frame(kFrame);
    expectNear(root.worldPosition(), {1, 2, 1}, 0);  // no drag in the press frame
    // The pixel of (3, 2, 4) is where the ray through it meets the root's height y = 2: one
    // step puts the root there plus the offset, exactly, and later steps keep it there.
    for (int k = 0; k < 3; ++k) {
        scene->input().pointerMove(pixelOf({3, 2, 4}));
        scene->frame(kFrame);
        expectNear(root.worldPosition(), {3.7f, 2, 4.7f}, 2e-4f);
    }
}

// With keepGrab the block pressed stays under the pointer: no jump at the first step, and the root
// then moves as the pointer's point does, wherever on the piece it was taken.
TEST_F(DragScene, AGrabKeepingDragMovesThePieceByThePointersWayOnly) {
    SceneObject& root = scene->create("piece");
    root.setLocalPosition({1, 2, 1});
    root.add<dragObj>().keepGrab = true;
    SceneObject& near = pieceWithBlock(root);
    SceneObject& far = pieceWithBlock(root);
    far.setLocalPosition({2, 0, 0});
    scene->load();

    for (SceneObject* pressed : {&near, &far}) {
        Vec3 start = root.worldPosition();
        Vec2 at = pixelOf(pressed->worldPosition());
        ASSERT_EQ(scene->physics().pick(*scene, at), pressed);
        scene->input().pointerPress(at);
        scene->frame(kFrame);
        scene->input().pointerMove(at + Vec2(1, 0));  // hardly a move: hardly a step
        scene->frame(kFrame);
        EXPECT_LT(glm::length(root.worldPosition() - start), 0.1f) << pressed->name();
        Vec3 from = pointerOnPlane(*cam, scene->screenSize(), at, start);
        Vec3 to = pointerOnPlane(*cam, scene->screenSize(), at + Vec2(90, 60), start);
        scene->input().pointerMove(at + Vec2(90, 60));
        scene->frame(kFrame);
        expectNear(root.worldPosition(), start + (to - from), 2e-3f);
        scene->input().pointerRelease(at + Vec2(90, 60));
        scene->frame(kFrame);
    }
}

TEST_F(DragScene, ACameraLookingStraightDownKeepsTheRootUnderTheUnprojectedPointer) {
    cam->object().setLocalPosition({2, 30, 2});
    cam->object().setWorldRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)));
    ASSERT_NEAR(cam->forward().y, -1.0f, 1e-6f);
    SceneObject& root = scene->create("piece");
    root.setLocalPosition({1, 2, 1});
    root.add<dragObj>();
    SceneObject& block = pieceWithBlock(root);
    scene->load();
    Vec2 target = pixelOf({-2, 7, 5});  // seen from above, any height gives the same x and z
    float depth = cam->worldToScreen(root.worldPosition(), scene->screenSize()).z;
    Vec3 unprojected = cam->screenToWorld(Vec3(target, depth), scene->screenSize());

    scene->input().pointerPress(pixelOf(block.worldPosition()));
    scene->frame(kFrame);
    scene->input().pointerMove(target);
    scene->frame(kFrame);
    expectNear(root.worldPosition(), {unprojected.x + 0.7f, 2, unprojected.z + 0.7f}, 2e-3f);
}

TEST_F(DragScene, PartsReachOnlyADirectParentThatCarriesDragObj) {
    SceneObject& plain = scene->create("plain");
    plain.setLocalPosition({0, 1, 0});
    Probe& plainProbe = plain.add<Probe>();
    SceneObject& plainBlock = pieceWithBlock(plain);

    SceneObject& root = scene->create("piece");
    root.setLocalPosition({5, 1, 0});
    root.add<dragObj>();
    Probe& rootProbe = root.add<Probe>();
    SceneObject& mid = scene->create("mid", &root);
    SceneObject& nested = pieceWithBlock(mid);
    scene->load();

    for (SceneObject* pressed : {&plainBlock, &nested}) {
        Vec2 at = pixelOf(pressed->worldPosition());
        ASSERT_EQ(scene->physics().pick(*scene, at), pressed);
        scene->input().pointerPress(at);
        scene->frame(kFrame);
        scene->input().pointerMove(at + Vec2(60, 80));
        scene->frame(kFrame);
        scene->input().pointerRelease(at + Vec2(60, 80));
        scene->frame(kFrame);
    }
    expectNear(plain.worldPosition(), {0, 1, 0}, 0);
    expectNear(root.worldPosition(), {5, 1, 0}, 0);
    EXPECT_EQ(plainProbe.drags + plainProbe.releases + plainProbe.clicks + plainProbe.dragEnds, 0);
    EXPECT_EQ(rootProbe.drags + rootProbe.releases + rootProbe.dragEnds, 0);
}

TEST(CameraSizeManagerTest, SizesTheCameraByTheScreensShape) {
    struct Case {
        float w, h, size;
        const char* logged;
    };
    for (Case c : {Case{1080, 2340, 16.5f, "1080x2340"}, Case{1080, 2220, 15.5f, "1080x2220"},
                   Case{1080, 1920, 13, "1080x1920"}, Case{1080, 2160, 13, "1080x2160"}, Case{1536, 2048, 12, "1536x2048"},
                   Case{1200, 2500, 15.5f, "1200x2500"}, Case{49, 100, 13, "49x100"}, Case{13, 20, 12, "13x20"},
                   Case{1080, 0, 12, "1080x0"}, Case{0, 0, 12, "0x0"}}) {
        TestPlatform tp;
        Scene scene(tp.platform());
        scene.setScreenSize({c.w, c.h});
        SceneObject& o = scene.create("camera");
        Camera& cam = o.add<Camera>();
        CameraSizeManager& m = o.add<CameraSizeManager>();
        m.cam = &cam;
        scene.load();
        EXPECT_EQ(cam.orthographicSize, c.size) << c.logged;
        EXPECT_TRUE(tp.log.contains(c.logged)) << c.logged;
        if (c.h > 0) {
            EXPECT_EQ(m.ratio, c.w / c.h);
        }
    }
}

}  // namespace
}  // namespace vt
