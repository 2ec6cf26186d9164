// Social actions and sharing: invitations, the text share, rating, the privacy page, the screenshot shares,
// and the notice the player sees.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "levelmodel/game_config.h"
#include "services/share_components.h"
#include "services/share_image.h"
#include "platform/platform.h"

namespace vt {
namespace {

using testing::GameFixture;
using testing::flatLevel;

const std::string kInviteText = std::string("Awesome blocks puzzle game\nBeat my best score!\n") + config::kInviteLink;

// Notes, at each share, how many event-log and analytics records came before it.
struct OrderedShare final : ShareSheet {
    TestPlatform& tp;
    std::vector<std::pair<size_t, size_t>> seenBefore;
    std::vector<std::string> texts;
    std::vector<std::string> titles;
    explicit OrderedShare(TestPlatform& p) : tp(p) {}
    void shareText(const std::string& text, bool showChooser, const std::string& title) override {
        EXPECT_TRUE(showChooser);
        seenBefore.emplace_back(tp.eventLog.events.size(), tp.analytics.records.size());
        texts.push_back(text);
        titles.push_back(title);
    }
    void shareImage(const std::string&, const std::string&, const std::string&) override { ADD_FAILURE(); }
};

TEST(SocialActions, AnInvitationLogsTheShareEventSharesTheTextThenRecordsOneInvitation) {
    GameFixture f;
    OrderedShare share(f.tp);
    f.scene->service<Platform>().share = &share;
    f.frames(1);
    ASSERT_TRUE(f.scene->instanceOf<socialActions>());
    f.scene->instanceOf<socialActions>()->inviteAFriend();
    ASSERT_EQ(share.texts, std::vector<std::string>{kInviteText});
    EXPECT_EQ(share.titles[0], "Select App To Share With");
    EXPECT_EQ(share.seenBefore[0], (std::pair<size_t, size_t>{1, 0})) << "share event first, invitation record after";
    EXPECT_EQ(f.tp.eventLog.events, std::vector<std::string>{"share"});
    EXPECT_EQ(f.tp.analytics.records, (std::vector<AnalyticsRecord>{{"invitingfriends", {{"from", "nologin"}}}}));
}

TEST(SocialActions, TheTextShareNeedsItsComponentBeforeItRecordsAnything) {
    GameFixture f;
    f.frames(1);
    socialActions& social = *f.scene->instanceOf<socialActions>();
    social.Share("t", "c", "d");
    ASSERT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.share.requests[0].text, firstLive<TextShare>(*f.scene)->text);
    EXPECT_EQ(f.tp.share.requests[0].chooserTitle, "Select App To Share With");
    EXPECT_EQ(f.tp.eventLog.events, std::vector<std::string>{"share"});

    f.scene->find("shareSheet")->setActive(false);
    social.Share();
    EXPECT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.eventLog.events.size(), 1u) << "no share event without something to share";
    EXPECT_TRUE(f.logHas("no text-share component"));
}

TEST(SocialActions, EveryRatingCallShowsThePromptAndOnlyTheAnswerTwoIsStored) {
    GameFixture f;
    f.frames(1);
    socialActions& social = *f.scene->instanceOf<socialActions>();
    for (const char* answer : {"", "1", "0", "22"}) {
        social.RateUs();
        f.tp.ratePrompt.answerAll(answer);
        EXPECT_EQ(f.tp.prefs.getString("APPRATED"), "") << "answer \"" << answer << "\"";
    }
    social.RateUs();
    f.tp.ratePrompt.answerAll("2");
    EXPECT_EQ(f.tp.prefs.getString("APPRATED"), "true");
    social.RateUs();  // rated already: asked again all the same
    ASSERT_EQ(f.tp.ratePrompt.shown.size(), 6u);
    const RatePromptTexts& t = f.tp.ratePrompt.shown.back();
    EXPECT_EQ(t.title, "Rate This App");
    EXPECT_EQ(t.message, "Please take a moment to rate this App");
    EXPECT_EQ((std::vector<std::string>{t.positive, t.neutral, t.negative}),
              (std::vector<std::string>{"Rate Now", "Later", "No, Thanks"}));
    EXPECT_EQ(f.tp.eventLog.events, std::vector<std::string>(6, "APPRATED"));
}

TEST(SocialActions, ThePrivacyPageOpensAndASecondObjectRemovesItself) {
    GameFixture f(false);
    SceneObject& second = f.scene->create("socialActions2");
    second.add<socialActions>();
    ObjectId secondId = second.id();
    f.scene->load();
    f.frames(1);
    EXPECT_EQ(f.scene->findById(secondId), nullptr);
    ASSERT_TRUE(f.scene->instanceOf<socialActions>());
    EXPECT_EQ(&f.scene->instanceOf<socialActions>()->object(), f.scene->find("socialActions"));
    f.scene->instanceOf<socialActions>()->OpenPrivacy();
    EXPECT_EQ(f.tp.urls.asked, std::vector<std::string>{config::kPrivacyPageUrl});
    int called = 0;
    socialActions::PostScore(10, [&] { ++called; });
    f.scene->instanceOf<socialActions>()->postFBAchievement("https://voxtangle.example/Voxtangle/achievements/x.html");
    EXPECT_EQ(called, 0);
}

// ---- the game's own screenshot share ---------------------------------------------------------

struct Screenshot : ::testing::Test {
    GameFixture f;
    ShareImage* share = nullptr;
    void SetUp() override {
        f.frames(1);
        share = f.scene->find("ShareImage")->get<ShareImage>();
    }
    std::string lastAsked() const { return f.tp.capture.root + "/" + f.tp.capture.asked.back(); }
};

TEST_F(Screenshot, ACaptureThatFinishesIsSharedWithItsTextAndRecordedOnce) {
    share->shareImage();
    share->shareImage();  // the same frame: one share
    EXPECT_TRUE(share->busy());
    EXPECT_TRUE(f.tp.capture.asked.empty()) << "the capture waits for the end of the frame";
    f.frames(1);
    ASSERT_EQ(f.tp.capture.asked, std::vector<std::string>{"zqrt_pic-1.png"});
    f.frames(3);
    EXPECT_TRUE(f.tp.share.requests.empty());
    f.tp.capture.finishAll();
    f.frames(1);
    ASSERT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.share.requests[0],
              (ShareRequest{"/data/voxtangle/zqrt_pic-1.png",
                            std::string("I completed this level!!\nDownload the game here \n") + config::kDownloadLink, true,
                            "my Voxtangle pic"}));
    EXPECT_EQ(f.tp.analytics.records, (std::vector<AnalyticsRecord>{{"sharingscreen", {{"", ""}}}}));
    EXPECT_FALSE(share->busy());
}

TEST_F(Screenshot, ACaptureThatNeverComesGivesUpJustAfterFiveSecondsAndTheNextShareUsesANewFile) {
    share->shareImage();
    f.frames(1);  // the request is made at the end of this frame
    const std::string dest = lastAsked();
    f.frames(300);  // exactly 5.0 s after the request
    EXPECT_TRUE(share->busy()) << "still waiting at 5.0 s";
    f.frames(1);
    EXPECT_FALSE(share->busy());
    EXPECT_TRUE(f.logHas(dest + " not ready"));
    EXPECT_TRUE(f.tp.share.requests.empty());
    EXPECT_EQ(f.tp.analytics.count("sharingscreen"), 0u);

    f.tp.capture.files.insert(f.tp.capture.root + "/zqrt_pic-2.png");  // left from an earlier run
    share->shareImage();
    f.frames(1);
    EXPECT_EQ(f.tp.capture.asked.back(), "zqrt_pic-3.png") << "never the late or an old picture";
    f.tp.capture.finishAll();
    f.frames(1);
    ASSERT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.share.requests[0].file, f.tp.capture.root + "/zqrt_pic-3.png");
}

TEST(ScreenshotOnAndroid, TheChooserGetsAContentUriWithAReadGrantAndThePngType) {
    GameFixture f(false);
    f.scene->service<Platform>().runtime = RuntimePlatform::android;
    f.scene->load();
    f.frames(1);
    ShareImage& share = *f.scene->find("ShareImage")->get<ShareImage>();
    f.tp.capture.root = f.tp.intents.root + "/my pics";
    share.shareImage();
    f.frames(1);
    f.tp.capture.finishAll();
    f.frames(1);
    ASSERT_EQ(f.tp.intents.started.size(), 1u);
    const android::ShareIntent& intent = f.tp.intents.started[0];
    EXPECT_EQ(intent, buildScreenshotIntent("content://com.voxtangle.files/pictures/my%20pics/zqrt_pic-1.png",
                                            std::string("I completed this level!!\nDownload the game here \n") +
                                                config::kDownloadLink,
                                            "my Voxtangle pic"));
    EXPECT_EQ(intent.action, "android.intent.action.SEND");
    ASSERT_EQ(intent.extras.size(), 3u);
    EXPECT_EQ(intent.extras[0].key, "android.intent.extra.STREAM");
    EXPECT_EQ(intent.extras[1].key, "android.intent.extra.TEXT");
    EXPECT_EQ(intent.extras[2].key, "android.intent.extra.SUBJECT");
    EXPECT_EQ(intent.type, "image/png");
    EXPECT_EQ(intent.flags, std::vector<std::string>{"FLAG_GRANT_READ_URI_PERMISSION"});
    EXPECT_EQ(intent.chooserTitle, "my Voxtangle pic");
    EXPECT_EQ(f.tp.analytics.count("sharingscreen"), 1u);
    EXPECT_TRUE(f.tp.share.requests.empty());

    // A picture the file provider does not serve, or a chooser that cannot start: nothing was handed over.
    f.tp.capture.root = "/elsewhere";
    share.shareImage();
    f.frames(1);
    f.tp.capture.finishAll();
    f.frames(1);
    f.tp.intents.canStart = false;
    f.tp.capture.root = f.tp.intents.root;
    share.shareImage();
    f.frames(1);
    f.tp.capture.finishAll();
    f.frames(1);
    EXPECT_EQ(f.tp.intents.started.size(), 2u);
    EXPECT_EQ(f.tp.analytics.count("sharingscreen"), 1u);
    EXPECT_EQ(f.tp.log.errorCount(), 2u);
}

TEST(ContentUri, IsBuiltFromTheFileUnderTheProviderRootOnly) {
    struct Case {
        const char* file;
        std::optional<std::string> uri;
    };
    const std::string root = "/data/app/files";
    for (const Case& c : {Case{"/data/app/files/a.png", "content://auth/pics/a.png"},
                          Case{"/data/app/files/sub dir/b&c.png", "content://auth/pics/sub%20dir/b%26c.png"},
                          Case{"/data/app/files/./x/../a.png", "content://auth/pics/a.png"},
                          Case{"/data/app/files/../secret.db", std::nullopt},
                          Case{"/data/app/filesX/a.png", std::nullopt},
                          Case{"/data/app/files", std::nullopt},
                          Case{"relative/a.png", std::nullopt}}) {
        EXPECT_EQ(android::contentUriForFile("auth", "pics", root, c.file), c.uri) << c.file;
        EXPECT_EQ(android::contentUriForFile("auth", "pics", root + "/", c.file), c.uri) << c.file << " (root with /)";
    }
}

// ---- the brag share of the level-end panel ----------------------------------------------------

TEST(Brag, TheLevelEndPanelSharesAPictureOfTheSolvedBoardAndWaitsAtMostFiveSeconds) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.frames(2);
    f.gc->initeLevel();
    f.frames(60 * 4);
    f.gc->piecestogo = 0;
    f.frames(2);
    ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());

    f.scene->input().pressWidget("bragButton");
    f.frames(1);
    ASSERT_EQ(f.tp.capture.asked, std::vector<std::string>{"screenshot-1.png"});
    f.tp.capture.finishAll();
    f.frames(1);
    ASSERT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.share.requests[0],
              (ShareRequest{"/data/voxtangle/screenshot-1.png",
                            std::string("I solved the level 1 on Voxtangle. Do you think can you do better? ") +
                                config::kBragLink,
                            true, "Select app to share screenshot on"}));

    f.scene->input().pressWidget("bragButton");
    f.frames(1);
    f.scene->input().pressWidget("bragButton");  // while the first still waits: ignored
    f.frames(302);
    EXPECT_EQ(f.tp.capture.asked.size(), 2u);
    EXPECT_TRUE(f.logHas("/data/voxtangle/screenshot-2.png not ready"));
    EXPECT_EQ(f.tp.share.requests.size(), 1u);
}

// The camera on the level-end panel shares through ShareImage. Each kind of share keeps only the
// picture it handed over last: the one before goes once the next is handed over, and the two
// kinds do not touch each other's pictures.
TEST(Brag, TheCameraSharesAPictureAndEachKindOfShareKeepsOnlyItsLatestPicture) {
    GameFixture f;
    f.setLevel(0, flatLevel("0"));
    f.frames(2);
    f.gc->initeLevel();
    f.frames(60 * 4);
    f.gc->piecestogo = 0;
    f.frames(2);
    ASSERT_TRUE(f.screens.levelEndPanel->activeSelf());
    const std::string dir = f.tp.capture.root + "/";
    auto share = [&](const char* widget) {
        f.scene->input().pressWidget(widget);
        f.frames(1);
        f.tp.capture.finishAll();
        f.frames(1);
    };
    share("shareButton");
    ASSERT_EQ(f.tp.share.requests.size(), 1u);
    EXPECT_EQ(f.tp.share.requests[0].file, dir + "zqrt_pic-1.png");
    EXPECT_EQ(f.tp.analytics.count("sharingscreen"), 1u);
    EXPECT_TRUE(f.tp.capture.removed.empty());
    share("bragButton");
    share("shareButton");
    ASSERT_EQ(f.tp.share.requests.size(), 3u);
    EXPECT_EQ(f.tp.share.requests[2].file, dir + "zqrt_pic-2.png");
    EXPECT_EQ(f.tp.capture.removed, std::vector<std::string>{dir + "zqrt_pic-1.png"}) << "deleted after the new one was handed over";
    share("bragButton");
    EXPECT_EQ(f.tp.capture.removed, (std::vector<std::string>{dir + "zqrt_pic-1.png", dir + "screenshot-1.png"}));
    EXPECT_EQ(f.tp.capture.files, (std::set<std::string>{dir + "zqrt_pic-2.png", dir + "screenshot-2.png"}));
}

// On Android a picture that reached no chooser is deleted at once; the last one handed over stays.
TEST(ScreenshotOnAndroid, APictureThatWasNotHandedOverIsDeletedAndTheLastSharedOneKept) {
    GameFixture f(false);
    f.scene->service<Platform>().runtime = RuntimePlatform::android;
    f.scene->load();
    f.frames(1);
    ShareImage& share = *f.scene->find("ShareImage")->get<ShareImage>();
    f.tp.capture.root = f.tp.intents.root;
    const std::string dir = f.tp.capture.root + "/";
    auto once = [&] {
        share.shareImage();
        f.frames(1);
        f.tp.capture.finishAll();
        f.frames(1);
    };
    once();
    f.tp.intents.canStart = false;
    once();
    EXPECT_EQ(f.tp.capture.removed, std::vector<std::string>{dir + "zqrt_pic-2.png"});
    EXPECT_EQ(f.tp.capture.files, std::set<std::string>{dir + "zqrt_pic-1.png"});
}

// ---- the notice ---------------------------------------------------------------------------------

TEST(Notice, TheLatestNoticeIsShownForItsSecondsOnOneOrTwoLines) {
    GameFixture f;
    f.frames(1);
    EXPECT_FALSE(f.toast->showing());
    f.tp.notices.post("Copied to the clipboard", 1.0);
    f.frames(1);
    EXPECT_TRUE(f.toast->showing());
    EXPECT_EQ(f.toast->line1->text, "Copied to the clipboard");
    EXPECT_EQ(f.toast->line2->text, "");
    f.frames(30);
    f.tp.notices.post("Picture saved\n/home/p/Pictures/Voxtangle/screenshot-1.png", 1.0);  // replaces it
    f.frames(1);
    EXPECT_EQ(f.toast->line1->text, "Picture saved");
    EXPECT_EQ(f.toast->line2->text, "/home/p/Pictures/Voxtangle/screenshot-1.png");
    f.frames(58);
    EXPECT_TRUE(f.toast->showing());
    f.frames(2);
    EXPECT_FALSE(f.toast->showing());
}

}  // namespace
}  // namespace vt
