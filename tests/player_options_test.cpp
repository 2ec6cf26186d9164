// The player's options: their document, the settings page that changes them and what each one does
// to the game, the reset of progress, and the first level's how-to-play hint that shows once.
#include <gtest/gtest.h>

#include "platform/display.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "board/piece_feedback.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "levelplay/player_options.h"
#include "levelplay/settings_book.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"
#include "screens/option_pages.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

TEST(PlayerOptions, TheDocumentReadsBackAndRefusesAKnownValueOfTheWrongKind) {
    PlayerOptions o;
    o.volume = 3;
    o.reducedMotion = true;
    o.tutorialSeen = true;
    TextResult<PlayerOptions> back = PlayerOptions::parse(o.toJson());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().toJson(), o.toJson());
    EXPECT_TRUE(PlayerOptions::parse("{\"volume\": 4, \"someday\": [1]}")) << "unknown names are let be";
    EXPECT_EQ(PlayerOptions::parse("{}").value().volume, PlayerOptions::kMaxVolume);
    for (const char* bad : {"", "3", "{\"volume\": 11}", "{\"volume\": -1}", "{\"volume\": 2.5}",
                            "{\"fullscreen\": 1}", "{\"tutorialSeen\": \"yes\"}"})
        EXPECT_FALSE(PlayerOptions::parse(bad)) << bad;
}


struct Game : ShippedGame {
    explicit Game(const std::map<std::string, std::string>& documents = {},
                  const std::map<std::string, int32_t>& stored = {}) {
        tp.documents.docs = documents;
        start(stored);
    }
    bool shown(const char* name) { return scene->find(name) != nullptr; }  // find() sees active objects only
    std::optional<PlayerOptions> savedOptions() {
        if (!tp.documents.docs.count("options")) return std::nullopt;
        TextResult<PlayerOptions> o = PlayerOptions::parse(tp.documents.docs.at("options"));
        return o ? std::optional<PlayerOptions>(o.value()) : std::nullopt;
    }
};

TEST(PlayerOptionsStory, TheSettingsPageChangesTheVolumeTheMotionAndTheColoursAndKeepsThem) {
    std::map<std::string, std::string> docs;
    {
        Game g;
        g.run("2 widget settingsButton\n", 4);
        ASSERT_TRUE(g.shown("settingsPage"));
        EXPECT_EQ(g.scene->find("volumeValue")->get<TextLabel>()->text, "10");
        g.run("1 widget volumeDown\n2 widget volumeDown\n3 widget volumeDown\n"
              "4 widget motionToggle\n5 widget coloursToggle\n", 6);
        EXPECT_EQ(g.scene->find("volumeValue")->get<TextLabel>()->text, "7");
        EXPECT_FLOAT_EQ(g.tp.audio.played.back().volume, 0.7f) << "clicks play at the new volume";
        ASSERT_TRUE(g.savedOptions());
        EXPECT_EQ(g.savedOptions()->volume, 7);
        EXPECT_TRUE(g.savedOptions()->reducedMotion);
        EXPECT_TRUE(g.savedOptions()->colourBlind);
        docs = g.tp.documents.docs;
    }
    Game g(docs);
    g.run("2 widget playButton\n", 2 + framesUntilDraggable(2));
    std::vector<SceneObject*> pieces = g.scene->instanceOf<LevelAssist>()->pieces();
    ASSERT_FALSE(pieces.empty());
    const PieceFeedback defaults;
    for (SceneObject* p : pieces) {
        const PieceFeedback& f = *p->get<PieceFeedback>();
        EXPECT_EQ(f.slideTime, 0.0f) << "with reduced motion a piece sent back does not slide";
        EXPECT_EQ(f.bounceTime, 0.0f);
        EXPECT_NE(f.freeColor, defaults.freeColor) << "the colour-blind-safe landing colours";
        EXPECT_NE(f.blockedColor, defaults.blockedColor);
    }
    EXPECT_FLOAT_EQ(g.tp.sound.volume(), 0.7f) << "the volume is back at the next start";
}

// A display that cannot go full screen (a window system without a window manager): the switch
// stays off and no full screen is kept, from the page or from the options of an earlier start.
struct RefusingDisplay final : DisplayMode {
    int asked = 0;
    bool fullscreen() const override { return false; }
    void setFullscreen(bool on) override { asked += on ? 1 : 0; }
};

TEST(PlayerOptionsStory, AFullScreenThatDoesNotTakeIsNeitherShownNorKept) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> docs;
        bool fromPage;
    };
    for (const Case& c : {Case{"switched on on the page", {}, true},
                          Case{"kept from an earlier start", {{"options", "{\"fullscreen\": true}"}}, false}}) {
        SCOPED_TRACE(c.what);
        RefusingDisplay display;
        ShippedGame g;
        g.tp.platform().display = &display;
        g.tp.documents.docs = c.docs;
        g.start();
        g.run("2 widget settingsButton\n", 4);
        if (c.fromPage) g.run("1 widget fullscreenToggle\n", 3);
        EXPECT_EQ(display.asked, 1) << "it was tried";
        EXPECT_EQ(g.scene->find("fullscreenToggle")->get<TextLabel>()->text.get(), "OFF");
        ASSERT_TRUE(g.tp.documents.docs.count("options"));
        TextResult<PlayerOptions> saved = PlayerOptions::parse(g.tp.documents.docs.at("options"));
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved.value().fullscreen);
    }
}

TEST(PlayerOptionsStory, ResetProgressAsksFirstThenStartsAgainAtTheFirstLevel) {
    Game g({}, {{"level", 12}});
    g.run("2 widget settingsButton\n3 widget resetButton\n", 4);
    ASSERT_TRUE(g.shown("resetConfirm"));
    g.scene->input().backKey();
    g.run("", 2);
    EXPECT_FALSE(g.shown("resetConfirm")) << "the back key closes the question";
    EXPECT_TRUE(g.shown("settingsPage")) << "and only that";
    g.run("1 widget resetButton\n2 widget resetKeep\n", 3);
    EXPECT_EQ(g.refs.controller->levelUnlocked, 12) << "KEEP keeps it";
    g.run("1 widget resetButton\n2 widget resetErase\n", 3);
    EXPECT_EQ(g.refs.controller->levelUnlocked, 0);
    EXPECT_EQ(g.refs.controller->level, 0);
    EXPECT_EQ(g.tp.settings.savedValues().at("level"), 0);
    EXPECT_TRUE(g.shown("resetDone"));
    EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->stats().totalSolves(), 0);
}

TEST(PlayerOptionsStory, TheFirstLevelShowsHowToPlayUntilTheFirstDragAndNeverAgain) {
    std::map<std::string, std::string> docs;
    std::vector<Drag> drags;
    {
        Game g;
        drags = g.solution(0);
        g.run("2 widget playButton\n", 2 + framesUntilDraggable(drags.size()));
        ASSERT_TRUE(g.shown("tutorialHint"));
        EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->shownHint().kind, Hint::Kind::place) << "the cells light up";
        EXPECT_EQ(g.scene->instanceOf<LevelAssist>()->hintsUsed(), 0) << "not a hint the player asked for";
        // The hand glides from the piece to the cells and holds there, again and again.
        const Image& hand = *g.scene->find("tutorialHand")->get<Image>();
        std::map<std::pair<float, float>, int> seen;  // each place and how many frames it held
        for (int k = 0; k < 130; ++k) {
            g.run("", 1);
            ++seen[{hand.offset.x, hand.offset.y}];
        }
        EXPECT_GT(seen.size(), 40u);
        // A few glides, then the hand rests on the cells for good (where it held between glides).
        auto held = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
        g.run("", 60 * 5);
        const Vec2 rest = hand.offset;
        g.run("", 60 * 3);
        EXPECT_EQ(hand.offset, rest) << "still gliding";
        EXPECT_EQ(std::make_pair(rest.x, rest.y), held->first);
        EXPECT_TRUE(g.shown("tutorialHint")) << "the hint stays until the first drag";

        std::ostringstream press;  // the first drag steps of a piece
        press << "1 press " << drags[0].press.x << " " << drags[0].press.y << "\n2 move " << drags[0].press.x + 20
              << " " << drags[0].press.y - 20 << "\n";
        g.run(press.str(), 3);
        EXPECT_FALSE(g.shown("tutorialHint")) << "the first drag dismisses it";
        ASSERT_TRUE(g.savedOptions());
        EXPECT_TRUE(g.savedOptions()->tutorialSeen);
        docs = g.tp.documents.docs;
    }
    Game g(docs);
    g.run("2 widget playButton\n", 2 + framesUntilDraggable(drags.size()) + 30);
    EXPECT_TRUE(g.refs.controller->isPlaying);
    EXPECT_FALSE(g.shown("tutorialHint")) << "never shown again";
}

TEST(PlayerOptionsStory, DamagedOptionsAreKeptAsideAndTheDefaultsApply) {
    Game g(std::map<std::string, std::string>{{"options", "{\"volume\": \"loud\"}"}});
    g.run("", 2);
    EXPECT_EQ(g.tp.documents.asideDocs.at("options"), "{\"volume\": \"loud\"}");
    EXPECT_EQ(g.scene->instanceOf<SettingsBook>()->options().volume, PlayerOptions::kMaxVolume);
    EXPECT_TRUE(g.tp.log.contains("options: "));
}

}  // namespace
}  // namespace vt
