// The game scene laid out on screens of many shapes: the header, the board with its base, every
// spawn slot and the controls at the bottom in view, and none of them on another; the start
// screen's title and tagline off the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "engine/camera.h"
#include "engine/shape.h"
#include "engine/widgets.h"
#include "levelgen/level_strategies.h"
#include "levelmodel/level_text.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/puzzle_layout.h"
#include "tests/screen_rects.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

bool inside(const PixelRect& r, Vec2 screen) {
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y;
}

std::string str(const PixelRect& r) {
    return std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " - " + std::to_string(int(r.max.x)) +
           "," + std::to_string(int(r.max.y));
}

// A screen to lay the game out on, and the camera size the size table gives it (0: none expected,
// a shape far narrower than the table was made for, where the camera may grow to fit).
struct Shape {
    Vec2 screen;
    float cameraSize;
};

const Shape kShapes[] = {
    // The size table's own shapes, 9:16 phones among them.
    {{1080, 2340}, 16.5f}, {{1080, 2220}, 15.5f}, {{540, 960}, 13}, {{720, 1280}, 13}, {{1080, 1920}, 13},
    {{1080, 2160}, 13}, {{1078, 2200}, 13}, {{1536, 2048}, 12},
    // Other portrait shapes, and landscape windows, where the pieces wait right of the board.
    {{360, 640}, 13}, {{400, 700}, 13}, {{300, 900}, 0},
    // Landscape windows, where the pieces wait right of the board and the content takes all the
    // room between the bands (no size from the table).
    {{1280, 720}, 0}, {{844, 390}, 0}, {{1920, 1080}, 0}, {{960, 540}, 0}, {{1280, 1024}, 0}, {{1280, 800}, 0},
    {{640, 360}, 0}, {{1000, 1000}, 0},
};

std::string nameOf(Vec2 screen) { return std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)); }

// A widget is laid out on the 540 x 960 canvas upright and on the 960 x 540 one on its side (a
// square screen counts as landscape): in its own landscape place where it has one, else in its
// portrait place on the landscape scale; moving its offset (an animation) moves it on either.
TEST(Layout, AWidgetStandsInItsLandscapePlaceOnALandscapeScreenAndMovesWithItsOffsetOnEither) {
    TestPlatform tp;
    Scene scene(tp.platform());
    Image& placed = scene.create("placed").add<Image>();
    placed.anchor = Vec2(0.5f, 1.0f);
    placed.offset = Vec2(0, -48);
    placed.size = Vec2(100, 76);
    placed.placeLandscape({1.0f, 1.0f}, {-85, -48}, {150, 76});
    Image& plain = scene.create("plain").add<Image>();
    plain.anchor = Vec2(0.5f, 1.0f);
    plain.offset = Vec2(0, -48);
    plain.size = Vec2(100, 76);
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 placedCentre, placedSize, plainCentre;
    };
    const float phone = 390.0f / 540.0f;
    const Case cases[] = {
        {{540, 960}, 1.0f, {270, 912}, {100, 76}, {270, 912}},
        {{1080, 1920}, 2.0f, {540, 1824}, {200, 152}, {540, 1824}},
        {{960, 540}, 1.0f, {875, 492}, {150, 76}, {480, 492}},
        {{844, 390}, phone, {844 - 85 * phone, 390 - 48 * phone}, {150 * phone, 76 * phone}, {422, 390 - 48 * phone}},
        {{800, 800}, 800.0f / 960.0f, {800 - 85 * 800.0f / 960.0f, 800 - 48 * 800.0f / 960.0f},
         {150 * 800.0f / 960.0f, 76 * 800.0f / 960.0f}, {400, 800 - 48 * 800.0f / 960.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.screen));
        EXPECT_FLOAT_EQ(widgetScale(c.screen), c.scale);
        for (float rise : {0.0f, 20.0f}) {
            placed.offset = Vec2(0, -48 - rise);
            plain.offset = Vec2(0, -48 - rise);
            const PixelRect r = placed.screenRect(c.screen), q = plain.screenRect(c.screen);
            EXPECT_NEAR(r.centre().x, c.placedCentre.x, 1e-3f);
            EXPECT_NEAR(r.centre().y, c.placedCentre.y - rise * c.scale, 1e-3f);
            EXPECT_NEAR(r.max.x - r.min.x, c.placedSize.x, 1e-3f);
            EXPECT_NEAR(r.max.y - r.min.y, c.placedSize.y, 1e-3f);
            EXPECT_NEAR(q.centre().x, c.plainCentre.x, 1e-3f);
            EXPECT_NEAR(q.centre().y, c.plainCentre.y - rise * c.scale, 1e-3f);
        }
    }
}

// Where each spawn slot's pieces can be on the screen, whichever template comes there: the union
// of the drawn blocks of every template the slot can hold, spawned there as the level start does.
std::vector<PixelRect> slotFootprints(Scene& scene, const PuzzleBoard& board, const PieceSet& pieces, Vec2 screen) {
    std::vector<std::pair<Vec3, std::vector<int>>> slots;
    std::vector<int> ordinary;
    for (int t = 0; t < pieces.size(); ++t)
        if (spawnSlotOf(std::to_string(t)) == SpawnSlotKind::Ordinary) ordinary.push_back(t);
    for (Vec3 p : board.placeholders) slots.push_back({p, ordinary});
    slots.push_back({board.longsizedplacedx, {10}});
    slots.push_back({board.longsizedplacesx, {2}});
    std::vector<PixelRect> out;
    for (const auto& [at, templates] : slots) {
        PixelRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (int t : templates) {
            SceneObject& piece = scene.instantiate(*board.prefabs.at(static_cast<size_t>(t)), at, identityRotation());
            for (SceneObject* block : piece.children()) {
                const Vec3 half = block->get<BoxShape>()->size.get() * block->worldScale() * 0.5f;
                EXPECT_FALSE(std::abs(block->worldPosition().x - 4.5f) < 5.0f + half.x &&
                             std::abs(block->worldPosition().z - 4.5f) < 5.0f + half.z)
                    << "template " << t << " at its slot reaches the board";
                std::vector<Vec3> corners;
                for (int k = 0; k < 8; ++k)
                    corners.push_back(block->worldPosition() +
                                      Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z));
                PixelRect b = boundsOf(*board.camera, screen, corners);
                r = {glm::min(r.min, b.min), glm::max(r.max, b.max)};
            }
            scene.destroy(piece);
        }
        out.push_back(r);
    }
    return out;
}

TEST(Layout, AtTheTablesCameraSizeBoardAndSpawnSlotsFitBetweenTheHeaderAndTheBottomControls) {
    for (const Shape& shape : kShapes) {
        const Vec2 screen = shape.screen;
        SCOPED_TRACE(nameOf(screen));
        ShippedGame g;
        g.screen = screen;
        g.start({{"level", 999}});  // level 999 fills every spawn slot, the two long ones included
        g.run("60 widget playButton\n", 240);
        Scene& scene = *g.scene;
        const GameSceneRefs& refs = g.refs;
        const Camera& cam = *refs.board.camera;
        if (shape.cameraSize > 0) {
            EXPECT_EQ(cam.orthographicSize, shape.cameraSize);
        }
        EXPECT_EQ(refs.board.portrait, screen.x < screen.y);
        const float scale = widgetScale(screen);
        const bool landscape = screen.x >= screen.y;
        const float headerBand = 100 * scale, bottomBand = screen.y - (landscape ? 140 : 190) * scale;

        std::vector<PixelRect> header;
        for (SceneObject* o : {refs.screens.quitButton.get(), refs.screens.leaderBoardButton.get(), refs.screens.soundButton.get()})
            header.push_back(o->get<Button>()->screenRect(screen));
        header.push_back(refs.screens.levelnumber->screenRect(screen));
        ASSERT_TRUE(refs.screens.quitButton->activeInHierarchy());

        using namespace layout;
        const float lo = -0.5f, hi = kBoardCells - 0.5f, top = kColumnRaisedY + kColumnSize * 0.5f, bottom = kColumnStandbyY - kColumnSize * 0.5f;
        PixelRect board = boundsOf(cam, screen, {{lo, top, lo}, {hi, top, lo}, {lo, bottom, hi}, {hi, bottom, hi}});
        EXPECT_TRUE(inside(board, screen)) << "board " << str(board);
        // The board with its base, the slab under the columns: the pieces wait clear of both.
        const Vec3 g0 = kGroundPosition - kGroundSize * 0.5f, g1 = kGroundPosition + kGroundSize * 0.5f;
        PixelRect based = boundsOf(cam, screen, {{lo, top, lo}, {hi, top, lo}, {g0.x, g1.y, g0.z}, {g1.x, g1.y, g0.z},
                                                 {g0.x, g0.y, g1.z}, {g1.x, g0.y, g1.z}});
        EXPECT_GE(based.min.y, headerBand) << "board " << str(based);
        EXPECT_LE(based.max.y, bottomBand) << "board " << str(based);
        std::vector<PixelRect> controls;
        for (const char* name : {"undoButton", "restartButton", "hintButton"}) {
            const SceneObject* o = scene.find(name);
            ASSERT_TRUE(o && o->activeInHierarchy()) << name;
            controls.push_back(o->get<Button>()->screenRect(screen));
        }
        // The hint's line ("This piece goes on the lit cells") is read over nothing.
        const SceneObject* hintLine = scene.find("hintText");
        ASSERT_NE(hintLine, nullptr);
        controls.push_back(hintLine->get<TextLabel>()->screenRect(screen));
        for (const PixelRect& h : header) {
            EXPECT_TRUE(inside(h, screen)) << "header " << str(h);
            EXPECT_FALSE(overlap(h, board)) << "header " << str(h) << " on the board " << str(board);
        }

        ASSERT_EQ(scene.findWithTag("Obstacle").size(), 10u);
        const std::vector<PixelRect> slots = slotFootprints(scene, refs.board, g.pieces(), screen);
        for (size_t k = 0; k < slots.size(); ++k) {
            const PixelRect& r = slots[k];
            SCOPED_TRACE("slot " + std::to_string(k) + " at " + str(r));
            EXPECT_TRUE(inside(r, screen));
            EXPECT_GE(r.min.y, headerBand);
            EXPECT_LE(r.max.y, bottomBand);
            EXPECT_FALSE(overlap(r, based)) << "on the board " << str(based);
            for (const PixelRect& h : header) EXPECT_FALSE(overlap(r, h)) << "under the header " << str(h);
            for (const PixelRect& c : controls) EXPECT_FALSE(overlap(r, c)) << "under a control " << str(c);
            // Apart by a few pixels at least, so that pieces side by side read as two.
            const PixelRect wider{r.min - Vec2(4 * scale), r.max + Vec2(4 * scale)};
            for (size_t other = k + 1; other < slots.size(); ++other)
                EXPECT_FALSE(overlap(wider, slots[other])) << "next to slot " << other << " at " << str(slots[other]);
        }
        if (landscape) {
            // As large as it can be: it reaches from band to band, or from side to side, a margin
            // of 6 reference pixels clear of them.
            PixelRect all = based;
            for (const PixelRect& r : slots) all = {glm::min(all.min, r.min), glm::max(all.max, r.max)};
            const float margin = 6 * scale, near = 2.0f;
            const bool tall = std::abs(all.min.y - (headerBand + margin)) < near && std::abs(all.max.y - (bottomBand - margin)) < near;
            const bool wide = std::abs(all.min.x - margin) < near || std::abs(all.max.x - (screen.x - margin)) < near;
            EXPECT_TRUE(tall || wide) << "the board and the slots " << str(all) << " between " << headerBand << " and " << bottomBand;
        }
    }
}

// The title is laid out from the top like every widget; on narrow screens (a window made thin,
// tall phones) the board must not slide down under it.
TEST(Layout, TheStartScreensTitleAndTaglineStayOffTheBoardOnEveryScreenShape) {
    for (Vec2 screen : {Vec2(540, 960), Vec2(300, 900), Vec2(360, 640), Vec2(1080, 2340), Vec2(1080, 2400),
                        Vec2(200, 900), Vec2(1536, 2048), Vec2(1920, 1080), Vec2(640, 360), Vec2(1280, 1024)}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        ShippedGame g;
        g.screen = screen;
        g.start();
        g.run("", 240);  // the title's intro has ended
        PixelRect board = boardOnScreen(*g.refs.board.camera, screen);
        EXPECT_TRUE(inside(board, screen)) << "board " << str(board);
        for (const SceneObject* o : {g.refs.screens.logo.get(), g.scene->find("tagline")}) {
            ASSERT_TRUE(o && o->activeInHierarchy());
            PixelRect text = o->get<TextLabel>()->screenRect(screen);
            EXPECT_FALSE(overlap(text, board)) << o->name() << " " << str(text) << " on the board " << str(board);
        }
    }
}

// Resized while running, the framing follows: narrowed and back, the board is where it was.
TEST(Layout, AResizedWindowIsFramedAgainAndBackWhenItsSizeComesBack) {
    const Vec2 first(540, 960), narrow(300, 900);
    ShippedGame g;
    g.start();
    g.run("", 60);
    Scene& scene = *g.scene;
    const GameSceneRefs& refs = g.refs;
    const PixelRect before = boardOnScreen(*refs.board.camera, first);
    scene.setScreenSize(narrow);
    g.run("", 2);
    const PixelRect thin = boardOnScreen(*refs.board.camera, narrow);
    EXPECT_TRUE(inside(thin, narrow)) << str(thin);
    EXPECT_FALSE(overlap(refs.screens.logo->get<TextLabel>()->screenRect(narrow), thin)) << str(thin);
    scene.setScreenSize(first);
    g.run("", 2);
    const PixelRect after = boardOnScreen(*refs.board.camera, first);
    EXPECT_NEAR(after.min.y, before.min.y, 0.5f);
    EXPECT_NEAR(after.max.y, before.max.y, 0.5f);
    EXPECT_NEAR(after.min.x, before.min.x, 0.5f);
}

// The level checker's screen orders (level_strategies.h) are what the player sees: the cells in
// rows from the top, each from the left (and in columns from the left), the spawn slots likewise.
TEST(Layout, TheCheckersScreenOrdersOfCellsAndSpawnSlotsAreTheCamerasOwn) {
    // Every layout: the slots under the board on portrait screens, right of it on landscape ones.
    for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 2340), Vec2(1536, 2048), Vec2(1280, 720), Vec2(844, 390)}) {
        SCOPED_TRACE(nameOf(screen));
        ShippedGame g;
        g.screen = screen;
        g.start();
        g.run("", 60);
        const Camera& cam = *g.refs.board.camera;
        const PuzzleBoard& board = g.refs.board;
        struct Seen {
            int id;
            Vec3 px;
        };
        // Points on one row of the screen may differ by a rounding error: rows are whole pixels apart.
        auto byRows = [](const Seen& a, const Seen& b) {
            if (std::abs(a.px.y - b.px.y) > 0.5f) return a.px.y < b.px.y;
            return a.px.x < b.px.x;
        };
        auto byColumns = [](const Seen& a, const Seen& b) {
            if (std::abs(a.px.x - b.px.x) > 0.5f) return a.px.x < b.px.x;
            return a.px.y < b.px.y;
        };
        auto idsOf = [](const std::vector<Seen>& seen) {
            std::vector<int> ids;
            for (const Seen& s : seen) ids.push_back(s.id);
            return ids;
        };

        std::vector<Seen> cells;
        for (int i = 0; i < kBoardSize; ++i)
            for (int j = 0; j < kBoardSize; ++j)
                cells.push_back({i * kBoardSize + j, cam.worldToScreen({float(i), layout::kPieceY, float(j)}, g.screen)});
        for (auto [order, less] : {std::pair{CellOrder::screen, +byRows}, std::pair{CellOrder::screenColumns, +byColumns}}) {
            std::sort(cells.begin(), cells.end(), less);
            const CellSequence expected = cellsInOrder(order);
            EXPECT_EQ(idsOf(cells), std::vector<int>(expected.begin(), expected.end()));
        }

        std::vector<Seen> slots;
        auto add = [&](int rank, Vec3 slot) { slots.push_back({rank, cam.worldToScreen(slot, g.screen)}); };
        for (std::size_t k = 0; k < board.placeholders.size(); ++k)
            add(screenRankOfSlot(SpawnSlotKind::Ordinary, static_cast<int>(k)), board.placeholders[k]);
        add(screenRankOfSlot(SpawnSlotKind::LongDx, 0), board.longsizedplacedx);
        add(screenRankOfSlot(SpawnSlotKind::LongSx, 0), board.longsizedplacesx);
        std::sort(slots.begin(), slots.end(), byRows);
        std::vector<int> ranks(slots.size());
        for (std::size_t k = 0; k < ranks.size(); ++k) ranks[k] = static_cast<int>(k);
        EXPECT_EQ(idsOf(slots), ranks);
    }
}

}  // namespace
}  // namespace vt
