// Sign-in at start: the dependency check, the restored or anonymous identity, the games sign-in and how
// it becomes an identity, on recording services whose answers the test gives frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene.h"
#include "platform/testing/test_platform.h"
#include "services/auth_behaviour_script.h"

namespace vt {
namespace {

struct SignIn {
    TestPlatform tp;
    std::unique_ptr<Scene> scene;
    AuthBehaviourScript* auth = nullptr;

    SignIn() {
        scene = std::make_unique<Scene>(tp.platform());
        auth = &scene->create("AuthBehaviourScript").add<AuthBehaviourScript>();
        scene->load();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->frame(1.0 / 60.0);
    }
    // The log lines from the first one containing `from` on, as texts.
    std::vector<std::string> linesFrom(const std::string& from) const {
        std::vector<std::string> out;
        for (const LogLine& l : tp.log.lines())
            if (!out.empty() || l.text.find(from) != std::string::npos) out.push_back(l.text);
        return out;
    }
    bool has(const std::string& text) const { return tp.log.contains(text); }
};

TEST(SignIn, ARestoredUserIsWelcomedBackAtOnceAndNoAnonymousAccountIsMade) {
    SignIn s;
    s.tp.identity.current = makeUser("u-restored", "Ada", false, {IdentityService::kGamesProviderId});
    s.frames(1);
    s.tp.cloud.answerAll();
    s.frames(1);
    std::vector<std::string> lines = s.linesFrom("ready to auth");
    lines.resize(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"ready to auth", "Signed in u-restored", "welcome back user -> u-restored"}));
    s.frames(400);
    s.tp.games.answerAuthenticate(true, "signed in as Ada");
    s.frames(2);
    EXPECT_EQ(s.tp.identity.kinds, std::vector<std::string>{});  // neither anonymous nor games sign-in nor link
    EXPECT_TRUE(s.has("PlayLinker"));
    EXPECT_EQ(s.tp.log.errorCount(), 0u);
}

TEST(SignIn, ANewPlayerIsMadeAnonymousAfterFiveSecondsAndALaterGamesSignInIsLinkedToThatAccount) {
    SignIn s;
    EXPECT_EQ(s.linesFrom("")[0], "AuthBehaviourScript Start()");
    s.tp.cloud.answerAll();  // answered before the first frame: the routine sees it in frame 1
    s.frames(1);
    ASSERT_TRUE(s.has("ready to auth"));
    s.frames(297);  // frames 2..298: under 5 s of waiting
    EXPECT_EQ(s.tp.identity.pendingCalls(), 0u);
    s.frames(4);
    ASSERT_EQ(s.tp.identity.kinds, std::vector<std::string>{"anonymous"});
    UserRef anon = makeUser("u-anon", "", true);
    s.tp.identity.succeedNext(anon);
    EXPECT_TRUE(s.has("Signed in u-anon"));
    EXPECT_TRUE(s.has("User signed in successfully:  (u-anon)"));

    s.tp.games.authCode = "one-time-code-123";
    s.tp.games.answerAuthenticate(true, "signed in as Local Player");
    EXPECT_EQ(s.linesFrom("is user logged in: "),
              (std::vector<std::string>{"is user logged in: True", "result: signed in as Local Player", "PlayLinker",
                                        "credential provider is gamesservice"}));
    ASSERT_EQ(s.tp.identity.calls.size(), 1u);
    EXPECT_EQ(s.tp.identity.calls[0].kind, "link");
    EXPECT_EQ(s.tp.identity.calls[0].credential.secret, "one-time-code-123");
    s.tp.identity.succeedNext(makeUser("u-anon", "Local Player", false, {IdentityService::kGamesProviderId}));
    EXPECT_TRUE(s.has("Credentials successfully linked to Firebase user: Local Player (u-anon)"));
    EXPECT_FALSE(s.has("one-time-code-123"));
    EXPECT_EQ(s.tp.log.errorCount(), 0u);
}

TEST(SignIn, AGamesSignInDuringTheWaitSignsInAndTheWaitWelcomesThatUser) {
    SignIn s;
    s.tp.cloud.answerAll();
    s.frames(60);
    EXPECT_EQ(s.tp.games.configurations.size(), 1u);
    EXPECT_TRUE(s.tp.games.configurations[0].requestServerAuthCode);
    EXPECT_FALSE(s.tp.games.configurations[0].forceRefreshAuthCode);
    EXPECT_TRUE(s.tp.games.debugLog);
    s.tp.games.answerAuthenticate(true, "ok");
    ASSERT_EQ(s.tp.identity.kinds, std::vector<std::string>{"credential"});
    EXPECT_EQ(s.tp.identity.calls[0].credential.providerId, IdentityService::kGamesProviderId);
    s.tp.identity.succeedNext(makeUser("u-games", "Grace", false, {IdentityService::kGamesProviderId}));
    s.frames(1);
    EXPECT_EQ(s.linesFrom("Signed in u-games"),
              (std::vector<std::string>{"Signed in u-games", "[Play] User signed in successfully: Grace (u-games)",
                                        "welcome back user -> u-games"}));
    s.frames(400);
    EXPECT_EQ(s.tp.identity.kinds, std::vector<std::string>{"credential"});  // no anonymous account
}

TEST(SignIn, TheGamesSignInStartsTwoFramesAfterCreationAndARefusalReadsNoCode) {
    SignIn s;
    EXPECT_EQ(s.tp.games.activations, 1);  // in the frame the object is created
    EXPECT_FALSE(s.has("Login()"));
    s.frames(2);
    EXPECT_TRUE(s.has("Login()"));
    EXPECT_EQ(s.tp.games.authPending.size(), 1u);
    s.tp.games.answerAuthenticate(false, "the games service cannot be reached");
    EXPECT_TRUE(s.has("is user logged in: False"));
    EXPECT_EQ(s.tp.games.authCodeReads, 0);
    EXPECT_FALSE(s.has("PlayLinker"));
    EXPECT_FALSE(s.has("result: "));
}

TEST(SignIn, AFailedDependencyCheckStopsTheIdentityPartAndHoldsTheGamesSignInInsteadOfUsingNoService) {
    SignIn s;
    s.tp.cloud.statusAfterFix = DependencyStatus::UnavilableMissing;
    s.tp.cloud.answerAll();
    s.frames(2);
    s.tp.games.answerAuthenticate(true, "ok");
    s.frames(400);
    EXPECT_EQ(s.tp.log.errors(), std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavilableMissing"});
    EXPECT_FALSE(s.has("ready to auth"));
    EXPECT_TRUE(s.has("PlayLinker"));
    EXPECT_TRUE(s.tp.identity.kinds.empty());
}

TEST(SignIn, AGamesSignInBeforeTheIdentityServiceIsReadyIsUsedOnceItIs) {
    SignIn s;
    s.frames(2);
    s.tp.games.answerAuthenticate(true, "ok");  // the dependency check has not answered yet
    EXPECT_TRUE(s.tp.identity.kinds.empty());
    s.tp.cloud.answerAll();
    s.frames(1);
    EXPECT_EQ(s.tp.identity.kinds, std::vector<std::string>{"credential"});
}

TEST(SignIn, AUserNeitherAnonymousNorAbsentIsLeftAloneByTheGamesSignIn) {
    SignIn s;
    s.tp.cloud.answerAll();
    s.frames(3);
    s.tp.identity.setCurrentUser(makeUser("u-custom", "Custom", false));
    s.tp.games.answerAuthenticate(true, "ok");
    s.frames(2);
    EXPECT_TRUE(s.tp.identity.kinds.empty());
}

TEST(SignIn, FailedSignInsAndLinksLogTheirErrorsAndLeaveThePlayerAsBefore) {
    SignIn s;
    s.tp.cloud.answerAll();
    s.frames(302);
    s.tp.identity.failNext(TaskStatus::canceled, "");
    s.tp.identity.setCurrentUser(makeUser("u-anon", "", true));
    s.tp.games.answerAuthenticate(true, "ok");
    s.tp.identity.failNext(TaskStatus::faulted, "this account is already linked to another user");
    s.auth->PlayAuthProvider("code");
    s.tp.identity.failNext(TaskStatus::faulted, "the code has expired");
    s.auth->CustomProvider("token");
    s.tp.identity.failNext(TaskStatus::canceled, "");
    EXPECT_EQ(s.tp.log.errors(),
              (std::vector<std::string>{"SignInAnonymouslyAsync was canceled.",
                                        "LinkWithCredentialAsync encountered an error: this account is already linked to another user",
                                        "[Play] SignInWithCredentialAsync encountered an error: the code has expired",
                                        "SignInWithCustomTokenAsync was canceled."}));
    EXPECT_TRUE(s.tp.identity.current->isAnonymous);
}

TEST(SignIn, TheSocialNetworkDecisionFollowsTheCurrentUser) {
    struct Case {
        UserRef current;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {nullptr, {"credential"}},
        {makeUser("a", "", true), {"link"}},
        {makeUser("b", "B", false, {IdentityService::kGamesProviderId, IdentityService::kSocialProviderId}), {}},
        {makeUser("c", "C", false, {IdentityService::kGamesProviderId}), {"link"}},
    };
    for (const Case& c : cases) {
        SignIn s;
        s.tp.cloud.answerAll();
        s.tp.identity.current = c.current;
        s.frames(1);
        s.tp.identity.kinds.clear();
        s.auth->LinkOrCreateFacebook("social-token");
        EXPECT_EQ(s.tp.identity.kinds, c.kinds) << (c.current ? c.current->userId : "nobody");
        if (!c.kinds.empty()) {
            EXPECT_EQ(s.tp.identity.calls.back().credential.providerId, IdentityService::kSocialProviderId);
        }
    }
}

TEST(SignIn, SocialAndCustomTokenCompletionsLogTheirOwnLines) {
    SignIn s;
    s.tp.cloud.answerAll();
    s.frames(1);
    s.auth->FacebookAuthProvider("t1");
    s.tp.identity.failNext(TaskStatus::faulted, "the token is not valid");
    s.auth->FacebookAuthProvider("t2");
    s.tp.identity.succeedNext(makeUser("u-social", "Sam", false, {IdentityService::kSocialProviderId}));
    s.auth->CustomProvider("t3");
    s.tp.identity.succeedNext(makeUser("u-tok", "Tok", false));
    s.auth->LinkFacebook("t4");
    s.tp.identity.succeedNext(makeUser("u-tok", "Tok", false, {IdentityService::kSocialProviderId}));
    EXPECT_TRUE(s.has("[facebook] SignInWithCredentialAsync encountered an error: the token is not valid using credential socialnetwork"));
    EXPECT_TRUE(s.has("[facebook] User signed in successfully: Sam (u-social)"));
    EXPECT_TRUE(s.has("User signed in successfully: Tok (u-tok)"));
    EXPECT_TRUE(s.has("Credentials successfully linked to Firebase user: Tok (u-tok)"));
    for (const char* secret : {"t1", "t2", "t3", "t4"})
        for (const LogLine& l : s.tp.log.lines()) EXPECT_EQ(l.text.find(std::string(" ") + secret), std::string::npos) << l.text;
}

TEST(SignIn, ASecondScriptRemovesItsObjectInItsFirstFrameAndTheFirstGoesOn) {
    SignIn s;
    SceneObject& second = s.scene->create("second");
    second.add<AuthBehaviourScript>();
    ObjectId id = second.id();
    s.frames(1);
    EXPECT_EQ(s.scene->findById(id), nullptr);
    EXPECT_EQ(s.scene->instanceOf<AuthBehaviourScript>().get(), s.auth);
    s.tp.cloud.answerAll();
    s.frames(1);
    EXPECT_TRUE(s.has("ready to auth"));
    EXPECT_EQ(s.tp.cloud.checkAndFixes, 1);
}

TEST(SignIn, ADestroyedScriptUnsubscribesAndNoLateAnswerReachesIt) {
    SignIn s;
    s.tp.cloud.answerAll();
    s.frames(302);
    ASSERT_EQ(s.tp.identity.subscriberCount(), 1u);
    s.scene->destroy(s.auth->object());
    s.frames(1);
    EXPECT_EQ(s.tp.identity.subscriberCount(), 0u);
    EXPECT_FALSE(s.scene->instanceOf<AuthBehaviourScript>());
    s.tp.log.clear();
    s.tp.identity.succeedNext(makeUser("u-late", "", true));  // the anonymous sign-in answers late
    s.tp.games.answerAuthenticate(true, "ok");
    EXPECT_TRUE(s.tp.log.lines().empty());
}

}  // namespace
}  // namespace vt
