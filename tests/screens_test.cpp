// The screen manager: what each moment shows, and its delayed and timed steps.
#include <gtest/gtest.h>

#include "screens/save_notice.h"
#include "tests/game_fixture.h"

namespace vt {
namespace {

using testing::GameFixture;

struct Screens : ::testing::Test {
    void TearDown() override { PlayerController::gameOver = false; }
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
    PlayerController::gameOver = true;
    f.frames(3);
    PlayerController::gameOver = false;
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
    PlayerController::gameOver = true;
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
    g.frames(2);
    g.scene->input().pressWidget("dailyButton");
    g.frames(1);
    EXPECT_TRUE(g.gc->isDailyLevel);
    g.scene->input().pressWidget("noSuchButton");
    g.frames(1);
    EXPECT_TRUE(g.logHas("no shown button named noSuchButton"));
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

}  // namespace
}  // namespace vt
