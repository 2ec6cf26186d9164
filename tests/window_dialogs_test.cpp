// The parts of the window that answer the platform: the social behaviours' start-up, the rate-app
// dialog after the fifteenth level and the house advert that the pacing asks for. Driven through the
// real input path (pointer presses at the widgets' places, the back key) on the real game scene.
#include <gtest/gtest.h>

#include <memory>

#include <sstream>

#include "app/headless_runner.h"
#include "app/input_script.h"
#include "levelmodel/game_config.h"
#include "levelplay/game_controller.h"
#include "platform/local/dir_resources.h"
#include "platform/testing/test_platform.h"
#include "platform/window_requests.h"
#include "scenes/game_scene.h"
#include "scenes/solution_drags.h"
#include "screens/interstitial_behaviour.h"
#include "screens/window_dialogs.h"
#include "services/social_actions.h"
#include "tests/shipped_game.h"

namespace vt {
namespace {

const Vec2 kScreen = kGameScreen;

// The game scene on recording services, with the desktop's in-window prompt and house adverts.
struct Game : ShippedGame {
    DialogRatePrompt prompt{tp.urls, config::kStorePageUrl};
    HouseAds ads{tp.log, nullptr, true};
    double realOffset = 0;  // the pacing's clock runs this far ahead of game time

    explicit Game(const std::map<std::string, int32_t>& stored = {}, double offset = 0) : realOffset(offset) {
        tp.platform().ratePrompt = &prompt;
        tp.platform().ads = &ads;
        start(stored, [this](Scene& scene) {
            Scene* s = &scene;
            scene.setRealClock([s, this] { return s->time() + realOffset; });
            ads.setClock([s] { return s->realTimeSinceStart(); });
        });
    }
    ~Game() { scene.reset(); }  // before the prompt and the adverts it uses
    // A pointer press and release on the middle of a widget, as a player's tap.
    std::string tap(const std::string& widget, long long frame) {
        SceneObject* o = scene->find(widget);
        EXPECT_NE(o, nullptr) << widget;
        if (!o) return "";
        Vec2 at = o->get<Widget>()->screenRect(kScreen).centre();
        std::ostringstream s;
        s << frame << " press " << at.x << " " << at.y << "\n" << frame + 1 << " release " << at.x << " " << at.y << "\n";
        return s.str();
    }
    bool shown(const std::string& name) const {
        SceneObject* o = scene->find(name);
        return o && o->activeInHierarchy();
    }
};

TEST(SocialStartUp, BothBehavioursCheckTheCloudSdkAndOnlySocialActionsSetsUpOnceItIsAvailable) {
    struct Case {
        DependencyStatus before, afterFix;
        bool setUp;
        const char* error;  // each class logs it once when the repair does not help
    };
    const Case cases[] = {
        {DependencyStatus::Available, DependencyStatus::Available, true, nullptr},
        {DependencyStatus::UnavailableUpdating, DependencyStatus::Available, true, nullptr},
        {DependencyStatus::UnavailableOther, DependencyStatus::UnavilableMissing, false,
         "Could not resolve all Firebase dependencies: UnavilableMissing"},
    };
    for (const Case& c : cases) {
        TestPlatform tp;
        DirResources shipped{VT_SOURCE_DATA_DIR};
        tp.platform().resources = &shipped;
        tp.cloud.status = c.before;
        tp.cloud.statusAfterFix = c.afterFix;
        Scene scene(tp.platform());
        scene.create("socialActions").add<socialActions>();
        scene.create("FBActions").add<FBActions>();
        scene.load();
        EXPECT_EQ(tp.console.written, "starting FBActionsstarting FBActions");
        EXPECT_EQ(tp.cloud.fixes, c.before == DependencyStatus::Available ? 0 : 2);
        tp.cloud.answerAll();
        scene.frame(1.0 / 60.0);
        ASSERT_TRUE(scene.instanceOf<socialActions>());
        ASSERT_TRUE(scene.instanceOf<FBActions>());
        EXPECT_EQ(scene.instanceOf<socialActions>()->dependency(), static_cast<int>(c.afterFix));
        EXPECT_EQ(scene.instanceOf<FBActions>()->dependency(), static_cast<int>(c.afterFix));
        std::vector<std::string> setUp;
        for (const LogLine& l : tp.log.lines())
            if (l.text == "Setting up firebase..." || l.text == "Invites initialized") setUp.push_back(l.text);
        const std::vector<std::string> expectedSetUp =
            c.setUp ? std::vector<std::string>{"Setting up firebase...", "Invites initialized"} : std::vector<std::string>{};
        EXPECT_EQ(setUp, expectedSetUp);
        const std::vector<std::string> expectedErrors =
            c.error ? std::vector<std::string>(2, c.error) : std::vector<std::string>{};
        EXPECT_EQ(tp.log.errors(), expectedErrors);

        // Whatever the SDK says, FBActions records an invitation and sends nothing.
        scene.instanceOf<FBActions>()->inviteAFriend();
        EXPECT_EQ(tp.analytics.records, (std::vector<AnalyticsRecord>{{"invitingfriends", {{"from", "nologin"}}}}));
        EXPECT_TRUE(tp.share.requests.empty());
        EXPECT_TRUE(tp.eventLog.events.empty());
    }
}

// The repair answers in a later frame: by then the behaviours, or their whole scene, may be gone.
TEST(SocialStartUp, ARepairThatAnswersAfterTheSceneIsGoneIsDropped) {
    for (bool wholeScene : {false, true}) {
        TestPlatform tp;
        tp.cloud.status = DependencyStatus::UnavailableUpdating;
        tp.cloud.statusAfterFix = DependencyStatus::Available;
        {
            auto scene = std::make_unique<Scene>(tp.platform());
            SceneObject& social = scene->create("socialActions");
            social.add<socialActions>();
            scene->create("FBActions").add<FBActions>();
            scene->load();
            ASSERT_EQ(tp.cloud.pendingAnswers(), 2u);
            if (wholeScene) {
                scene.reset();
            } else {
                scene->destroy(social);
                scene->frame(1.0 / 60.0);
            }
            tp.cloud.answerAll();  // under the address sanitizer a late answer reaching freed memory fails here
            if (scene) scene->frame(1.0 / 60.0);
        }
        EXPECT_FALSE(tp.log.contains("Setting up firebase...")) << wholeScene;
        EXPECT_EQ(tp.cloud.checks, wholeScene ? 2 : 3) << "only a live FBActions checks again";
    }
}

TEST(SocialStartUp, TheStartScreenInvitesAFriendAndOpensThePrivacyPage) {
    Game g;
    g.run(g.tap("inviteButton", 30) + g.tap("privacyButton", 40), 50);
    ASSERT_EQ(g.tp.share.requests.size(), 1u);
    EXPECT_EQ(g.tp.share.requests[0].text,
              std::string("Awesome blocks puzzle game\nBeat my best score!\n") + config::kInviteLink);
    EXPECT_EQ(g.tp.urls.asked, std::vector<std::string>{config::kPrivacyPageUrl});
}

// Level 15 completed: the dialog is over the level-end panel and takes every press until answered.
TEST(RateDialog, TheFifteenthLevelAsksInTheWindowAndEachAnswerDoesWhatThePlayerChose) {
    struct Case {
        const char* answer;  // a button to tap, or "back"
        const char* stored;  // "APPRATED" afterwards
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"rateNowButton", "true", {config::kStorePageUrl}},
        {"rateLaterButton", "", {}},
        {"rateNoThanksButton", "", {}},
        {"back", "", {}},
    };
    for (const Case& c : cases) {
        Game g({{"level", 14}});
        std::ostringstream script;
        std::vector<Drag> drags = g.solution(14);
        script << "60 widget playButton\n";
        long long last = writeDragScript(drags, 60 + framesUntilDraggable(drags.size()), script);
        g.run(script.str(), last + 60);

        ASSERT_TRUE(g.refs.controller->levelCompleted) << c.answer;
        ASSERT_TRUE(g.shown("rateDialogPanel")) << c.answer;
        EXPECT_EQ(g.refs.dialogs.rate->title->text, "Rate This App");
        EXPECT_EQ(g.refs.dialogs.rate->message->text, "Please take a moment to rate this App");
        EXPECT_EQ((std::vector<std::string>{g.refs.dialogs.rate->positive->text, g.refs.dialogs.rate->neutral->text,
                                            g.refs.dialogs.rate->negative->text}),
                  (std::vector<std::string>{"Rate Now", "Later", "No, Thanks"}));
        EXPECT_EQ(g.tp.eventLog.events.back(), "APPRATED");

        // The level-end panel's BRAG is under the dialog: a tap there reaches nothing.
        std::string answer = std::string(c.answer) == "back" ? "20 key back\n" : g.tap(c.answer, 20);
        g.run(g.tap("bragButton", 5) + answer, 40);
        EXPECT_TRUE(g.tp.capture.asked.empty()) << "nothing under the dialog takes the pointer";
        EXPECT_FALSE(g.shown("rateDialogPanel")) << c.answer;
        EXPECT_EQ(g.tp.prefs.getString("APPRATED"), c.stored) << c.answer;
        EXPECT_EQ(g.tp.urls.asked, c.opened) << c.answer;
        EXPECT_TRUE(g.shown("levelEndPanel")) << c.answer << ": the back key closed the dialog only";

        g.run(g.tap("bragButton", 5), 10);
        EXPECT_EQ(g.tp.capture.asked.size(), 1u) << "with the dialog gone BRAG works";
    }
}

// With the default pacing ("8" and "12") the first advert is due at 1200 s of application time.
TEST(HouseAdvert, APacedAdvertCoversTheGameCountsDownClosesItselfAndIsReadyAgainLater) {
    Game g({}, 1198.0);  // frame 90 is 1199.5 s, frame 180 is 1201 s
    g.run("90 widget playButton\n", 120);
    EXPECT_FALSE(g.tp.log.contains("showing AD...")) << "1199.5 s is before the threshold";
    EXPECT_FALSE(g.shown("advertPanel"));

    g.run("1 key back\n60 widget playButton\n", 60);  // back on the start screen, then play at 1201 s
    EXPECT_TRUE(g.tp.log.contains("showing AD..."));
    EXPECT_EQ(g.tp.eventLog.events, std::vector<std::string>{"ADSHOWN"});
    ASSERT_TRUE(g.shown("advertPanel"));
    EXPECT_EQ(g.refs.dialogs.advert->countdown->text, "Close in 5");
    EXPECT_FALSE(g.shown("advertCloseButton"));
    EXPECT_FALSE(g.ads.isReady("video")) << "a showing advert is not ready again";

    // During the countdown the back key and a tap on BACK are taken by the advert: play waits.
    g.run("60 key back\n" + g.tap("quitButton", 90), 120);
    EXPECT_TRUE(g.shown("advertPanel"));
    EXPECT_EQ(g.refs.dialogs.advert->countdown->text, "Close in 3");
    EXPECT_TRUE(g.refs.screens.levelnumber->shown()) << "still in the level";

    g.run("", 3 * 60 + 1);  // 5 s after it was shown it closes itself (no window to close it)
    EXPECT_FALSE(g.shown("advertPanel"));
    EXPECT_TRUE(g.tp.log.contains("ads: advert closed"));
    EXPECT_FALSE(g.ads.isReady("video"));
    g.run("", 3 * 60);
    EXPECT_TRUE(g.ads.isReady("video")) << "ready again 3 s after the close";
    EXPECT_EQ(g.tp.eventLog.events.size(), 1u);
}

TEST(HouseAdvert, InAWindowThePlayerClosesItWithTheCloseButtonOrTheBackKey) {
    for (const char* how : {"advertCloseButton", "back"}) {
        Game g;
        g.ads.setClosesItself(false);
        g.run("30 widget playButton\n", 240);  // the advert becomes ready 3 s in
        g.refs.controller->object().get<interstitialBehaviour>()->ShowAd();
        g.run("", 5 * 60 + 30);
        ASSERT_TRUE(g.shown("advertPanel")) << how;
        ASSERT_TRUE(g.shown("advertCloseButton")) << how;
        g.run(std::string(how) == "back" ? "5 key back\n" : g.tap(how, 5), 10);
        EXPECT_FALSE(g.shown("advertPanel")) << how;
        EXPECT_TRUE(g.refs.screens.levelnumber->shown()) << how << ": the key closed the advert only";
    }
}

}  // namespace
}  // namespace vt
