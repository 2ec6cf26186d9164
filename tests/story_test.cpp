// Stories a player lives through, driven through the real input path: the play button, then
// drags in screen pixels of the shipped levels' solutions, on the real game scene.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "board/snap_to_grid.h"
#include "levelmodel/gpgs_ids.h"
#include "levelplay/game_controller.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"
#include "screens/ui_manager.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

const Vec2 kScreen = kGameScreen;

// The game scene on recording services, reading the shipped levels and piece set.
struct Game : ShippedGame {
    explicit Game(const std::map<std::string, int32_t>& stored = {}) { start(stored); }
};

TEST(Story, TheFirstLevelIsSolvedByDraggingItsPiecesAndTheProgressSurvivesARestart) {
    std::map<std::string, int32_t> saved;
    {
        Game g;
        std::ostringstream script;
        std::vector<Drag> drags = g.solution(0);
        script << "60 widget playButton\n";
        long long last = writeDragScript(drags, 60 + framesUntilDraggable(drags.size()), script);
        g.run(script.str(), last + 120);

        GameController& gc = *g.refs.controller;
        EXPECT_TRUE(gc.levelCompleted);
        EXPECT_EQ(g.tp.audio.clips().back(), "victory");
        EXPECT_TRUE(g.refs.screens.levelEndPanel->activeSelf());
        EXPECT_EQ(gc.level, 1);
        EXPECT_EQ(g.tp.settings.savedValues().at("level"), 1);
        bool firstUnlocked = false;
        for (auto& p : g.tp.games.progressReports)
            firstUnlocked |= p.id == gc.gpgsId(GPGSIds::achievement_first_puzzle_unlocked);
        EXPECT_TRUE(firstUnlocked);
        ASSERT_FALSE(g.tp.games.scoreReports.empty());
        EXPECT_EQ(g.tp.games.scoreReports.back().score, 1);
        auto clips = g.tp.audio.clips();
        EXPECT_EQ(std::count(clips.begin(), clips.end(), "rightmove"), static_cast<long>(drags.size()));
        saved = g.tp.settings.savedValues();
    }
    Game again(saved);
    again.run("", 5);
    EXPECT_EQ(again.refs.controller->level, 1);
    EXPECT_EQ(again.refs.controller->levelUnlocked, 1);
}

TEST(Story, TheFirstTwentyLevelsArePlayedOneAfterAnotherFromTheLevelEndPanel) {
    Game g;
    std::ostringstream script;
    long long frame = 60;
    script << frame << " widget playButton\n";
    for (int level = 0; level < 20; ++level) {
        if (level > 0) script << frame << " widget nextButton\n";
        std::vector<Drag> drags = g.solution(level);
        long long last = writeDragScript(drags, frame + framesUntilDraggable(drags.size()), script);
        frame = last + 100;  // the check window, the completion test and a moment to look
    }
    g.run(script.str(), frame + 10);
    EXPECT_EQ(g.refs.controller->levelUnlocked, 20);
    EXPECT_EQ(g.refs.controller->level, 20);
    EXPECT_EQ(g.tp.settings.savedValues().at("level"), 20);
    EXPECT_EQ(g.tp.log.errorCount(), 0u);
}

TEST(Story, ADroppedPieceBesideTheBoardGoesBackAndTheLevelGoesOn) {
    Game g;
    std::vector<Drag> drags = g.solution(0);
    ASSERT_FALSE(drags.empty());
    Drag wrong = drags[0];
    wrong.release = {kScreen.x - 10.0f, 20.0f};  // far beside the board
    std::ostringstream script;
    script << "60 widget playButton\n";
    long long last = writeDragScript({wrong}, 60 + framesUntilDraggable(drags.size()), script);
    g.run(script.str(), last + 30);
    EXPECT_FALSE(g.refs.controller->levelCompleted);
    EXPECT_EQ(g.refs.controller->piecestogo, static_cast<int32_t>(drags.size()));
    auto clips = g.tp.audio.clips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "rightmove"), 0);
    // The piece was really carried off and sent back: a press that missed it would move nothing.
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "wrongmove"), 1);
    auto snaps = g.scene->componentsOf<snapToGrid>();
    ASSERT_EQ(snaps.size(), drags.size());
    for (snapToGrid* s : snaps) EXPECT_EQ(s->object().worldPosition(), s->startpos) << s->object().name();
}

}  // namespace
}  // namespace vt
