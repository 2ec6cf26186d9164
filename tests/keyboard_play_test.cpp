// Keyboard play on the real game scene through the script's key events: the start screen, picking
// up, carrying and dropping pieces, Esc with a piece held, the level-end panel (the keys kept in
// it), and the focus over the buttons of the start screen and the pages.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "board/snap_to_grid.h"
#include "engine/draw_hint.h"
#include "levelgen/level_solver.h"
#include "levelplay/game_controller.h"
#include "levelplay/keyboard_play.h"
#include "levelplay/level_assist.h"
#include "screens/level_select.h"
#include "screens/option_pages.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "tests/shipped_game.h"
#include "scenes/solution_drags.h"

namespace vt {
namespace {

struct Game : ShippedGame {
    Game() { start(); }
    // Each key in a frame of its own, a few frames apart.
    void keys(const std::vector<std::string>& names, int after = 2) {
        std::ostringstream script;
        long long f = 1;
        for (const std::string& n : names) script << (f += 3) << " key " << n << "\n";
        ScriptParse parsed = parseScript(script.str());
        ASSERT_TRUE(parsed.errors.empty());
        runHeadless(*scene, {f + after, parsed.events});
    }
    void wait(long long frames) { runHeadless(*scene, {frames, {}}); }
    std::string focusedButton() const {
        const Button* b = scene->instanceOf<KeyboardPlay>()->buttons.focused(*scene);
        return b ? b->object().name() : "";
    }
    // The arrows from the cell a piece is picked up at to cell c.
    static std::vector<std::string> arrowsTo(Cell c) {
        std::vector<std::string> out;
        for (int k = KeyboardPlay::kStartCell.i; k < c.i; ++k) out.push_back("right");
        for (int k = KeyboardPlay::kStartCell.i; k > c.i; --k) out.push_back("left");
        for (int k = KeyboardPlay::kStartCell.j; k < c.j; ++k) out.push_back("down");
        for (int k = KeyboardPlay::kStartCell.j; k > c.j; --k) out.push_back("up");
        return out;
    }
};

TEST(KeyboardPlay, EnterStartsTheLevelAndTheKeysAlonePlaceEveryPieceAndSolveIt) {
    Game g;
    SolvedLevel s = solveLevelText(*g.shipped.load("Levels/level0"), PieceSet::parse(*g.shipped.load("pieces")).value())
                        .value();
    g.wait(2);
    g.keys({"enter"});
    ASSERT_TRUE(g.refs.controller->isPlaying);
    g.wait(framesUntilDraggable(s.roots.size()));
    KeyboardPlay& kb = *g.scene->instanceOf<KeyboardPlay>();
    EXPECT_FALSE(kb.object().get<DrawHint>()->marks.empty()) << "the focus shows once a key was used";

    // Esc with a piece held puts it back and the level goes on.
    g.keys({"enter", "right", "down"});
    ASSERT_TRUE(kb.holding());
    EXPECT_EQ(kb.cursor(), (Cell{KeyboardPlay::kStartCell.i + 1, KeyboardPlay::kStartCell.j + 1}));
    SceneObject* held = kb.focused();
    g.scene->input().backKey();
    g.wait(2);
    EXPECT_FALSE(kb.holding());
    EXPECT_TRUE(g.refs.controller->isPlaying) << "the back key did not leave the level";
    EXPECT_EQ(held->worldPosition(), held->get<snapToGrid>()->startpos);

    // Tab moves the focus on and round.
    SceneObject* first = kb.focused();
    g.keys({"tab"});
    EXPECT_NE(kb.focused(), first);
    g.keys({"previous"});
    EXPECT_EQ(kb.focused(), first);

    // Pieces are focused in the order they appeared, which is the solution's entry order.
    for (size_t e = 0; e < s.roots.size(); ++e) {
        std::vector<std::string> k{"enter"};
        for (const std::string& a : Game::arrowsTo(s.roots[e])) k.push_back(a);
        k.push_back("enter");
        g.keys(k, 12);
    }
    g.wait(90);
    EXPECT_TRUE(g.refs.controller->levelCompleted);
    EXPECT_EQ(g.refs.controller->level, 1);
    EXPECT_EQ(g.tp.settings.savedValues().at("level"), 1);

    // The panel keeps the keys: Tab and the arrows go round its own buttons (the camera's share
    // among them), never to the header
    // (BACK, the sound button) around it.
    ASSERT_EQ(g.focusedButton(), "nextButton");
    std::set<std::string> reached;
    for (const char* k : {"tab", "tab", "tab", "tab", "up", "left", "right", "up", "previous", "previous"}) {
        g.keys({k});
        reached.insert(g.focusedButton());
    }
    EXPECT_EQ(reached, (std::set<std::string>{"nextButton", "replayButton", "bragButton", "shareButton"}));
    for (int k = 0; k < 4 && g.focusedButton() != "nextButton"; ++k) g.keys({"tab"});
    ASSERT_EQ(g.focusedButton(), "nextButton");
    g.keys({"enter"}, 3);  // the level-end panel's NEXT LEVEL
    EXPECT_FALSE(g.refs.controller->levelCompleted);
    EXPECT_TRUE(g.refs.controller->isPlaying);
}

// The frame round the focused button: shown, and round that button.
void expectFrameRound(const Scene& scene, const Button& b) {
    PixelRect inner = b.screenRect(scene.screenSize());
    PixelRect outer{Vec2(1e9f), Vec2(-1e9f)};
    const SceneObject* frame = scene.find("buttonFocusFrame");
    ASSERT_NE(frame, nullptr);
    for (const auto& c : frame->components()) {
        const Image* side = dynamic_cast<const Image*>(c.get());
        if (!side) continue;
        EXPECT_TRUE(side->shown());
        PixelRect r = side->screenRect(scene.screenSize());
        outer = {glm::min(outer.min, r.min), glm::max(outer.max, r.max)};
    }
    EXPECT_LT(outer.min.x, inner.min.x);
    EXPECT_LT(outer.min.y, inner.min.y);
    EXPECT_GT(outer.max.x, inner.max.x);
    EXPECT_GT(outer.max.y, inner.max.y);
    EXPECT_LT(outer.max.x - outer.min.x, inner.max.x - inner.min.x + 40) << "close round it";
}

TEST(KeyboardPlay, TheKeysAloneOpenTheLevelSelectAndPlayLevelOneFromIt) {
    Game g;
    g.wait(2);
    EXPECT_EQ(g.focusedButton(), "playButton") << "Enter at once plays, as it always did";
    // Down from LEVEL 1 past RUN to the pages' row along the bottom, then along the row to LEVELS.
    g.keys({"down", "down", "right"});
    EXPECT_EQ(g.focusedButton(), "settingsButton");
    expectFrameRound(*g.scene, *g.scene->find("settingsButton")->get<Button>());
    g.keys({"left", "left"});
    EXPECT_EQ(g.focusedButton(), "levelsButton");
    g.keys({"enter"});
    LevelSelect& select = *g.refs.menus.levelSelect;
    ASSERT_TRUE(select.panel->activeSelf());
    EXPECT_EQ(g.focusedButton(), "levelCell0") << "the page opens with the next level in focus";
    // The locked levels and the page turn back are not pressable, so Tab and the arrows pass them.
    g.keys({"tab"});
    EXPECT_EQ(g.focusedButton(), "levelPageNext");
    g.keys({"tab"});
    EXPECT_EQ(g.focusedButton(), "levelSelectPageBack");
    g.keys({"previous", "previous", "right", "left"});
    EXPECT_EQ(g.focusedButton(), "levelCell0");
    expectFrameRound(*g.scene, *select.cells[0].button);
    g.keys({"enter"}, 3);
    EXPECT_FALSE(select.panel->activeSelf());
    EXPECT_TRUE(g.refs.controller->isPlaying);
    EXPECT_EQ(g.refs.controller->level, 0);
    EXPECT_EQ(g.scene->find("levelnumber")->get<TextLabel>()->text, "1");
}

TEST(KeyboardPlay, AQuestionOverAPageTakesTheFocusToItsOwnButtons) {
    Game g;
    g.refs.controller->levelUnlocked = 3;
    g.wait(2);
    g.keys({"down", "down", "right", "enter"});  // SETTINGS
    ASSERT_TRUE(g.scene->instanceOf<SettingsPage>()->panel->activeSelf());
    // Down through the page to RESET PROGRESS, the last of its buttons.
    for (int k = 0; k < 8 && g.focusedButton() != "resetButton"; ++k) g.keys({"down"});
    ASSERT_EQ(g.focusedButton(), "resetButton");
    g.keys({"enter"});
    ASSERT_TRUE(g.scene->instanceOf<SettingsPage>()->confirmPanel->activeSelf());
    EXPECT_EQ(g.focusedButton(), "resetErase");
    g.keys({"tab"});
    EXPECT_EQ(g.focusedButton(), "resetKeep");
    g.keys({"tab"});
    EXPECT_EQ(g.focusedButton(), "resetErase") << "the page's buttons under the question are out of reach";
    g.keys({"previous", "enter"});  // KEEP
    EXPECT_FALSE(g.scene->instanceOf<SettingsPage>()->confirmPanel->activeSelf());
    EXPECT_EQ(g.refs.controller->levelUnlocked, 3) << "nothing erased";
    EXPECT_EQ(g.focusedButton(), "settingsPageBack") << "back on the page, the focus starts again at its top";
}

TEST(KeyboardPlay, APointerPlayerSeesNoKeyboardFocus) {
    Game g;
    g.wait(2);
    const SceneObject* frame = g.scene->find("buttonFocusFrame");
    ASSERT_NE(frame, nullptr);
    for (const auto& c : frame->components())
        if (const auto* side = dynamic_cast<const Image*>(c.get())) {
            EXPECT_FALSE(side->shown());
        }
    g.scene->input().pressWidget("playButton");
    g.wait(2 + framesUntilDraggable(2));
    ASSERT_TRUE(g.refs.controller->isPlaying);
    EXPECT_TRUE(g.scene->instanceOf<KeyboardPlay>()->object().get<DrawHint>()->marks.empty());
}

TEST(KeyboardPlay, ADropOnRaisedColumnsGoesBackAsARejectedDragDoes) {
    Game g;
    g.wait(2);
    g.keys({"enter"});
    g.wait(framesUntilDraggable(3));
    const int32_t before = g.refs.controller->piecestogo;
    // Level 0 raises every column of the top rows: carried to row 0, the piece lands on them.
    std::vector<std::string> k{"enter"};
    for (int j = KeyboardPlay::kStartCell.j; j > 0; --j) k.push_back("up");
    k.push_back("enter");
    SceneObject* piece = g.scene->instanceOf<KeyboardPlay>()->focused();
    g.keys(k, 12);
    EXPECT_EQ(piece->worldPosition(), piece->get<snapToGrid>()->startpos);
    EXPECT_EQ(g.refs.controller->piecestogo, before);
    EXPECT_FALSE(piece->get<snapToGrid>()->inplace);
}

TEST(KeyboardPlay, ScriptKeyNamesAreTheOnesListed) {
    EXPECT_EQ(keyNamed("space"), Key::confirm);
    EXPECT_EQ(keyNamed("enter"), Key::confirm);
    EXPECT_EQ(keyNamed("previous"), Key::previous);
    EXPECT_FALSE(keyNamed("back"));
    EXPECT_FALSE(parseScript("5 key jump\n").errors.empty());
    EXPECT_TRUE(parseScript("5 key tab\n6 key back\n").errors.empty());
}

}  // namespace
}  // namespace vt
