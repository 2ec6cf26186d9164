// The screen manager: what each moment shows, and its delayed and timed steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "levelmodel/game_config.h"
#include "levelmodel/gpgs_ids.h"
#include "screens/games_catalogue.h"
#include "screens/games_screen.h"
#include "screens/save_notice.h"
#include "tests/game_fixture.h"

namespace vt {
namespace {

using testing::flatLevel;
using testing::GameFixture;

struct Screens : ::testing::Test {
};

TEST_F(Screens, SoundIconAndLeaderboardAppearOneAndAHalfSecondsAfterTheStartScreenShows) {
    GameFixture f;
    EXPECT_FALSE(f.screens.leaderBoardButton->activeSelf());
    EXPECT_FALSE(f.screens.muteButton->enabled());
    EXPECT_FALSE(f.screens.unMuteButton->enabled());
    f.frames(89);
    EXPECT_FALSE(f.screens.leaderBoardButton->activeSelf());
    f.frames(1);
    EXPECT_TRUE(f.screens.leaderBoardButton->activeSelf());
    EXPECT_TRUE(f.screens.unMuteButton->enabled()) << "sound is on by default";
    EXPECT_FALSE(f.screens.muteButton->enabled());
}

TEST_F(Screens, QuitButtonFollowsPlayEveryFrameWithItsLabel) {
    GameFixture f;
    f.frames(1);
    TextLabel* quitLabel = f.screens.quitButton->findInChildren<TextLabel>(true);
    EXPECT_FALSE(f.screens.quitButton->activeSelf());
    EXPECT_EQ(quitLabel->text, "QUIT");
    f.gc->isPlaying = true;
    f.frames(1);
    EXPECT_TRUE(f.screens.quitButton->activeSelf());
    EXPECT_EQ(quitLabel->text, "BACK");
}

TEST_F(Screens, PlayButtonHidesTheTitleAtOnceAndItselfFourTenthsOfASecondLater) {
    struct Case {
        int gametype;
        bool daily;
        bool weekly;
        bool starts;
    };
    for (Case c : {Case{0, false, false, true}, Case{1, false, true, true}, Case{2, true, false, true},
                   Case{3, false, false, false}}) {
        GameFixture f;
        f.frames(2);
        f.ui->PlayButton(c.gametype);
        EXPECT_EQ(f.tp.audio.clips().back(), "hitButton");
        EXPECT_FALSE(f.screens.logo->activeSelf());
        EXPECT_FALSE(f.screens.introanim->activeSelf());
        EXPECT_EQ(f.gc->isPlaying, c.starts) << c.gametype;
        EXPECT_EQ(f.gc->isDailyLevel, c.daily);
        EXPECT_EQ(f.gc->isWeeklyLevel, c.weekly);
        f.frames(23);
        EXPECT_TRUE(f.screens.playButton->activeSelf());
        f.frames(1);
        EXPECT_FALSE(f.screens.playButton->activeSelf()) << c.gametype;
    }
}

TEST_F(Screens, SoundClickTogglesMuteAndShowsTheIconOfTheNewState) {
    GameFixture f;
    f.frames(2);
    f.ui->SoundClick();
    EXPECT_TRUE(f.tp.sound.isMuted());
    EXPECT_TRUE(f.screens.muteButton->enabled());
    EXPECT_FALSE(f.screens.unMuteButton->enabled());
    EXPECT_EQ(f.tp.prefs.getInt("MutePreference", 0), 1);
    f.ui->SoundClick();
    EXPECT_FALSE(f.tp.sound.isMuted());
    EXPECT_TRUE(f.screens.unMuteButton->enabled());
    EXPECT_EQ(f.tp.prefs.getInt("MutePreference", 0), -1);
    EXPECT_EQ(f.tp.audio.clips().back(), "hitButton") << "the click after unmuting is heard";
}

TEST_F(Screens, StartModeShowsThePlayButtonAndLogoHidesThePanelAndRefreshesTheIconsLater) {
    GameFixture f;
    f.frames(100);
    f.ui->PlayButton(0);
    f.frames(30);
    f.screens.leaderBoardButton->setActive(false);
    f.ui->setMenuMode(true);
    f.ui->setStartMode();
    EXPECT_TRUE(f.screens.playButton->activeSelf());
    EXPECT_TRUE(f.screens.logo->activeSelf());
    EXPECT_FALSE(f.screens.introanim->activeSelf()) << "once hidden the intro stays hidden";
    EXPECT_FALSE(f.screens.levelEndPanel->activeSelf());
    f.frames(90);
    EXPECT_TRUE(f.screens.leaderBoardButton->activeSelf());
}

TEST_F(Screens, WhileTheRunIsLostEveryFrameSchedulesAnotherRefresh) {
    GameFixture f;
    f.frames(100);
    f.screens.leaderBoardButton->setActive(false);
    PlayerController::gameOver(f.scene->game()) = true;
    f.frames(3);
    PlayerController::gameOver(f.scene->game()) = false;
    f.frames(87);  // the first of the three calls is due in frame 191
    EXPECT_FALSE(f.screens.leaderBoardButton->activeSelf());
    for (int k = 0; k < 3; ++k) {
        f.frames(1);
        EXPECT_TRUE(f.screens.leaderBoardButton->activeSelf()) << k;
        f.screens.leaderBoardButton->setActive(false);
    }
    f.frames(1);
    EXPECT_FALSE(f.screens.leaderBoardButton->activeSelf());
}

TEST_F(Screens, WithoutAGameControllerTheFrameSaysSoOnceAndStillRefreshesWhileTheRunIsLost) {
    GameFixture f;
    f.frames(100);
    f.scene->destroy(*f.scene->find("GameController"));
    f.screens.leaderBoardButton->setActive(false);
    PlayerController::gameOver(f.scene->game()) = true;
    f.frames(120);
    EXPECT_EQ(f.tp.log.errorCount(), 1u);
    EXPECT_TRUE(f.logHas("missing game controller"));
    EXPECT_TRUE(f.screens.leaderBoardButton->activeSelf()) << "the refresh goes on";
}

// The screen manager and the controller keep references to screen objects that a scene may
// destroy: once gone they read as missing (a logged fault) instead of being used after the free.
TEST_F(Screens, ScreenObjectsDestroyedDuringPlayAreMissingNotDangling) {
    GameFixture f;
    f.setLevel(0, testing::flatLevel("0"));
    f.frames(2);
    f.scene->destroy(*f.screens.quitButton);
    f.scene->destroy(f.screens.levelnumber->object());
    f.frames(1);  // freed at the end of this frame
    f.gc->isPlaying = true;
    f.frames(2);
    EXPECT_EQ(f.tp.log.errorCount(), 0u) << "the quit button is optional";
    f.gc->initeLevel();
    f.frames(2);
    EXPECT_TRUE(f.logHas("missing level label"));
    EXPECT_EQ(f.gc->cols.size(), 100u);
}

TEST_F(Screens, ButtonsArePressedThroughThePointer) {
    GameFixture f;
    f.frames(2);
    Button* play = f.screens.playButton->get<Button>();
    Vec2 centre = play->screenRect(f.scene->screenSize()).centre();
    f.scene->input().pointerPress(centre);
    f.frames(1);
    EXPECT_TRUE(play->pressed());
    EXPECT_FALSE(f.gc->isPlaying);
    f.scene->input().pointerRelease(centre);
    f.frames(1);
    EXPECT_TRUE(f.gc->isPlaying);
}

TEST_F(Screens, ButtonsArePressedByName) {
    GameFixture g;
    g.tp.remote.setActive({{"level6000", flatLevel("0")}});
    g.frames(2);
    g.scene->input().pressWidget("dailyButton");
    g.frames(1);
    EXPECT_TRUE(g.gc->isDailyLevel);
    g.scene->input().pressWidget("noSuchButton");
    g.frames(1);
    EXPECT_TRUE(g.logHas("no shown button named noSuchButton"));
}

// After the last numbered level there is nothing next: the panel and the start screen say every
// level is solved and offer the daily and weekly puzzles, instead of a level that is not there.
TEST_F(Screens, AfterTheLastLevelThePanelAndTheStartScreenSayEveryLevelIsSolved) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.setLevel(1, flatLevel("0"));
    f.tp.remote.setActive({{"level6000", flatLevel("0")}, {"level6666", flatLevel("0")}});
    auto part = [&](const std::string& name) {  // the panel is hidden: search it, not the scene
        for (SceneObject* c : f.screens.levelEndPanel->children())
            if (c->name() == name) return c;
        throw std::runtime_error("no " + name + " on the panel");
    };
    SceneObject* next = part("nextButton");
    SceneObject* puzzles = part("levelEndPuzzles");
    TextLabel* title = part("levelEndTitle")->get<TextLabel>();
    TextLabel* caption = f.screens.playButton->get<TextLabel>();
    f.frames(2);
    EXPECT_EQ(caption->text, "LEVEL 1");
    struct Case {
        int32_t level;
        bool last;
    };
    for (Case c : {Case{0, false}, Case{1, true}}) {
        f.gc->level = c.level;
        f.gc->initeLevel();
        f.frames(60 * 4);
        f.gc->piecestogo = 0;
        f.frames(3);
        ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());
        EXPECT_EQ(title->text, c.last ? "EVERY LEVEL SOLVED!" : "PUZZLE SOLVED!");
        EXPECT_EQ(next->activeSelf(), !c.last);
        EXPECT_EQ(puzzles->activeSelf(), c.last);
    }
    f.scene->input().pressWidget("panelDailyButton");
    f.frames(1);
    EXPECT_TRUE(f.gc->isDailyLevel);

    f.scene->input().backKey();
    f.frames(1);
    EXPECT_EQ(caption->text, "EVERY LEVEL SOLVED");
    EXPECT_FALSE(f.screens.playButton->get<Button>()->shown()) << "no level to start: not a control";
    EXPECT_FALSE(f.screens.playButton->get<Image>()->shown());
    EXPECT_TRUE(f.scene->find("dailyButton")->get<Button>()->shown());
    EXPECT_TRUE(f.scene->find("weeklyButton")->get<Button>()->shown());
}

TEST_F(Screens, TheSoundToggleAnswersOnlyWhileItsIconShows) {
    GameFixture f;
    f.frames(2);
    Vec2 at = f.screens.soundButton->get<Button>()->screenRect(f.scene->screenSize()).centre();
    auto tap = [&] {
        f.scene->input().pointerPress(at);
        f.frames(1);
        f.scene->input().pointerRelease(at);
        f.frames(1);
    };
    tap();
    EXPECT_FALSE(f.tp.sound.isMuted()) << "no icon yet";
    f.frames(90);
    tap();
    EXPECT_TRUE(f.tp.sound.isMuted());
    EXPECT_TRUE(f.screens.muteButton->shown());
}

// Leaving the start screen: it fades at once (still pressable until hidden, as before), and on
// the next visit it is whole again, the tagline under the title included; the board is flat.
TEST_F(Screens, TheStartScreenFadesWhenLeftAndComesBackWholeOnTheNextVisit) {
    GameFixture f;
    std::string corners = "1000000001\n";  // cells 0,0 and 0,9 raised
    for (int r = 1; r < 10; ++r) corners += "0000000000\n";
    f.setLevel(0, corners + "0\n");
    f.frames(100);
    TextLabel* tagline = f.scene->find("tagline")->get<TextLabel>();
    Image* face = f.screens.playButton->get<Image>();
    const float rest = face->color.a;
    EXPECT_TRUE(tagline->shown());
    EXPECT_EQ(tagline->color.a, 1.0f);

    f.scene->input().pressWidget("playButton");
    f.frames(12);
    EXPECT_TRUE(f.screens.playButton->activeSelf());
    EXPECT_TRUE(f.screens.playButton->get<Button>()->shown());
    EXPECT_EQ(face->color.a, 0.0f);
    EXPECT_EQ(f.scene->find("dailyButton")->get<TextLabel>()->color.a, 0.0f);
    f.frames(180);
    auto raised = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) n += f.column(i, j).object().localPosition().y > -0.999f;
        return n;
    };
    EXPECT_EQ(raised(), 2) << "the level raised two";

    f.scene->input().backKey();
    f.frames(90);
    EXPECT_TRUE(f.screens.playButton->activeSelf());
    EXPECT_EQ(face->color.a, rest);
    EXPECT_TRUE(tagline->shown()) << "on every visit";
    EXPECT_EQ(tagline->color.a, 1.0f);
    EXPECT_EQ(raised(), 0) << "a flat board on the start screen";
}

// A solved level: confetti bursts out and falls, the panel fades in over it a moment later and
// answers from its first frame; once over, the confetti is gone and the panel whole, and the
// next solved level plays it again.
TEST_F(Screens, ASolvedLevelBurstsIntoConfettiAndThePanelFadesInOverIt) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.setLevel(1, flatLevel("0"));
    SceneObject* party = nullptr;
    SceneObject* titleObj = nullptr;
    for (SceneObject* c : f.screens.levelEndPanel->children()) {
        if (c->name() == "celebration") party = c;
        if (c->name() == "levelEndTitle") titleObj = c;
    }
    ASSERT_TRUE(party && titleObj);
    TextLabel* title = titleObj->get<TextLabel>();
    Image* panelFace = f.screens.levelEndPanel->get<Image>();
    const float faceRest = panelFace->color.a;
    std::vector<Image*> bits;
    for (SceneObject* c : party->children()) bits.push_back(c->get<Image>());
    ASSERT_GE(bits.size(), 10u);
    auto flying = [&] {
        int n = 0;
        for (Image* b : bits) n += b->shown();
        return n;
    };

    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        f.gc->level = level;
        f.gc->initeLevel();
        f.frames(60 * 4);
        EXPECT_EQ(flying(), 0) << "no confetti while playing";
        f.gc->piecestogo = 0;
        f.frames(2);
        ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());
        EXPECT_EQ(flying(), static_cast<int>(bits.size()));
        EXPECT_EQ(title->color.a, 0.0f) << "the confetti first";
        EXPECT_EQ(panelFace->color.a, 0.0f);
        std::vector<Vec2> before;
        for (Image* b : bits) before.push_back(b->offset);
        f.frames(12);
        float spread = 0;
        for (size_t k = 0; k < bits.size(); ++k) spread += glm::length(bits[k]->offset - before[k]);
        EXPECT_GT(spread / bits.size(), 20.0f) << "the confetti flies apart";
        f.frames(60);
        EXPECT_EQ(title->color.a, 1.0f);
        EXPECT_EQ(panelFace->color.a, faceRest);
        EXPECT_EQ(flying(), 0);
    }

    // Pressed while it still fades in, the panel's button does its work.
    f.gc->level = 0;
    f.gc->initeLevel();
    f.frames(60 * 4);
    f.gc->piecestogo = 0;
    f.frames(2);
    ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());
    ASSERT_GT(flying(), 0);
    ASSERT_LT(panelFace->color.a, faceRest);
    f.scene->input().pressWidget("replayButton");
    f.frames(2);
    EXPECT_FALSE(f.screens.levelEndPanel->activeSelf());
    EXPECT_TRUE(f.gc->isPlaying);
    EXPECT_EQ(flying(), 0) << "cut short with the panel";
    EXPECT_EQ(panelFace->color.a, faceRest);
}

// A control whose destination is not there is hidden, on the start screen and on the panel: the
// daily and weekly puzzles until a text for them has come, the leaderboard while signed out.
TEST_F(Screens, ControlsThatWouldLeadNowhereAreHiddenUntilTheirDestinationIsThere) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.frames(100);
    auto shown = [&](const char* name) { return f.scene->find(name)->get<Button>()->shown(); };
    auto panelShown = [&](const char* name) {
        for (SceneObject* c : f.screens.levelEndPanel->children())
            for (SceneObject* b : c->children())
                if (b->name() == name) return b->get<Button>()->shown() && b->get<Image>()->shown();
        throw std::runtime_error(std::string("no ") + name + " on the panel");
    };
    EXPECT_FALSE(shown("dailyButton"));
    EXPECT_FALSE(shown("weeklyButton"));
    EXPECT_FALSE(f.screens.leaderBoardButton->get<Image>()->shown()) << "signed out";
    EXPECT_TRUE(f.screens.leaderBoardButton->activeSelf()) << "the screens still show it; only its widgets go";

    f.tp.remote.setActive({{"level6666", flatLevel("0")}});
    f.tp.games.signedIn = true;
    f.frames(61);
    EXPECT_FALSE(shown("dailyButton"));
    EXPECT_TRUE(shown("weeklyButton"));
    EXPECT_TRUE(shown("leaderBoardButton"));
    EXPECT_TRUE(f.screens.leaderBoardButton->get<Image>()->shown());

    // Level 0 is the last one: the panel offers the weekly puzzle only.
    f.gc->initeLevel();
    f.frames(60 * 4);
    f.gc->piecestogo = 0;
    f.frames(3);
    ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());
    EXPECT_FALSE(panelShown("panelDailyButton"));
    EXPECT_TRUE(panelShown("panelWeeklyButton"));
}

TEST_F(Screens, AFailedSaveAtACompletionIsShownForAFewSecondsAndAgainAtTheNextFailure) {
    GameFixture g(/*load=*/false);
    SceneObject& noticeObject = addSaveNotice(*g.scene);
    g.scene->load();
    auto* label = noticeObject.get<TextLabel>();
    auto* panel = noticeObject.get<Image>();
    g.tp.resources.set("Levels/level0", testing::flatLevel("0"));
    g.frames(2);
    EXPECT_FALSE(label->shown());

    g.tp.settings.failSaves("disk full");
    g.gc->initeLevel();
    g.frames(60 * 4);
    g.gc->piecestogo = 0;
    g.frames(2);
    ASSERT_TRUE(g.gc->levelCompleted);
    g.frames(1);
    EXPECT_TRUE(label->shown() && panel->shown());
    EXPECT_EQ(label->text, "progress could not be saved: disk full");

    g.frames(static_cast<int>(SaveNotice::kShowSeconds * 60) + 1);
    EXPECT_FALSE(label->shown() || panel->shown());

    g.tp.settings.save();  // the next attempt fails as well: the player is told again
    g.frames(1);
    EXPECT_TRUE(label->shown());
}

// Each achievement row says what it asks and how far the player is, from the game's own counts:
// the levels unlocked and the puzzles completed. One the game does not count towards shows its name.
TEST(GamesScreenRows, AchievementsSayWhatTheyAskAndHowFarThePlayerIs) {
    GameFixture f(false);
    f.tp.settings.preload({{"level", 4}, {"dailylevel", 3}});
    f.scene->load();
    f.frames(2);
    ASSERT_EQ(f.gc->levelUnlocked, 4);
    GamesOverview o;
    o.signedIn = true;
    o.playerName = "Ada";
    const std::string prefix = config::kGamesIdPrefix;
    for (const GamesCatalogue::Entry& e : gamesCatalogue().achievements) o.achievements.push_back({e.id, e.name, 0.0, false});
    o.achievements[0].completed = true;
    ASSERT_EQ(o.achievements[9].name, "One thousand");
    o.achievements[9] = {"elsewhere", "Not ours", 0.0, false};
    GamesScreenView view(*f.scene);
    view.present(o);
    std::vector<std::string> shown = view.texts();
    auto after = [&](const std::string& name, size_t k) {
        auto it = std::find(shown.begin(), shown.end(), name);
        return it == shown.end() || static_cast<size_t>(shown.end() - it) <= k ? "no " + name : *(it + static_cast<long>(k));
    };
    struct Row {
        const char* asks;
        const char* state;
    };
    for (const Row& r : {Row{"Solve 1 level", "UNLOCKED"}, Row{"Solve 6 levels", "4/6"}, Row{"Solve 50 levels", "4/50"},
                         Row{"Solve 100 daily puzzles", "3/100"}, Row{"Solve 1 weekly puzzle", "0/1"}})
        EXPECT_EQ(after(r.asks, 1), r.state) << r.asks;
    EXPECT_EQ(after("Not ours", 1), "LOCKED") << "one the game does not count keeps its name and its state";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "On the right way"), 0) << "a counted one says what it asks instead";
}

}  // namespace
}  // namespace vt
