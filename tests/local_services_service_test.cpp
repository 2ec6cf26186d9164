// The local games and identity services on their SQLite files, with the worker thread that does their
// blocking work and the main-thread hand-over of every answer. Built with ThreadSanitizer too.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/local/local_games_service.h"
#include "platform/local/local_identity_service.h"
#include "platform/local/service_worker.h"
#include "platform/local/signed_token.h"
#include "platform/local/sqlite_db.h"
#include "platform/testing/recording_log.h"
#include "tests/sqlite_faults.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

// The answer delay of each worker the fixture starts. settle() moves the clock by exactly this
// much before a pump, so an answer asked for at clock 0 is due at 0.05, the first step.
constexpr double kLatency = 0.05;

// Keeps copies in the order they were shown, so a test can look at them after the answers have
// been delivered. The games service gets a plain pointer to this object, which therefore has to
// live longer than the service.
struct SeenScreen final : GamesScreen {
    std::vector<GamesOverview> presented;
    std::vector<std::string> popUps;
    void present(const GamesOverview& o) override { presented.push_back(o); }
    void popUp(const std::string& text) override { popUps.push_back(text); }
};

// The order matters: tests read the first achievement as ach.first and the second as ach.second.
// Ids outside this list, such as ach.nope, are what the tests use for refused reports.
GamesCatalogue catalogue() {
    GamesCatalogue c;
    c.achievements = {{"ach.first", "First"}, {"ach.second", "Second"}};
    c.leaderboards = {{"lb.levels", "Levels"}};
    c.events = {"ev.played"};
    return c;
}

// Without this flag the tests that spend serverAuthCode() on the identity service would have no
// code to ask for.
GamesClientConfiguration authCodeConfig() {
    GamesClientConfiguration c;
    c.requestServerAuthCode = true;
    return c;
}

// The two services on files of one folder, a clock the test moves, and the wall-clock seconds the
// files keep.
class LocalServices : public ::testing::Test {
protected:
    // The folder and the key pair must exist before start(), which opens files in the one and
    // hands the public key to the identity service. Both outlast a restart, so tokens signed
    // earlier in a test still match the key.
    void SetUp() override {
        dir = scratch.path();
        makeTokenKeyPair(pub, secret);
        start();
    }
    void TearDown() override { stop(); }

    // A fresh start of the program on the same files.
    void start(bool withKey = true) {
        // Built in order of need: both services take the worker by reference, and the identity
        // service takes the games service too. Call stop() first when services are already
        // running, because this assignment destroys the old worker while the old services still
        // refer to it.
        worker = std::make_unique<ServiceWorker>();
        // The lambda reads the fixture's field at each call, so a test moves time simply by
        // assigning to clock.
        worker->setClock([this] { return clock; });
        worker->setLatency(kLatency);
        games = std::make_unique<LocalGamesService>(log, *worker, catalogue(), "Ada", [this] { return unixNow.load(); });
        games->setScreen(&screen);
        // With withKey false the service gets no public key at all, and then even a rightly signed
        // token is refused.
        identity = std::make_unique<LocalIdentityService>(log, *worker, *games,
                                                          withKey ? std::optional<TokenPublicKey>(pub) : std::nullopt,
                                                          [this] { return unixNow.load(); });
        games->open(dir / "games.db");
        identity->open(dir / "identity.db");
    }
    // Resetting an empty pointer does nothing, so a test may stop early and TearDown() may stop
    // again. Between stop() and the next start() the service pointers are null, and the helpers
    // that use them must not be called.
    void stop() {
        worker.reset();  // first: it finishes its jobs while the files are open
        // The identity service was built with a reference to the games service, so it goes before
        // it.
        identity.reset();
        games.reset();
    }
    // The folder, keys, clocks, log and screen carry over and only the service objects are new.
    // What a test still finds in the services afterwards was therefore read back from the files.
    void restart(bool withKey = true) {
        stop();
        start(withKey);
    }

    // Moves the clock on and delivers until nothing is left in flight.
    void settle() {
        // Twenty steps of 0.05 move the clock by 1.0 at most. An answer that is due later than
        // that is still in flight when the loop ends, and the check below reports it.
        for (int i = 0; i < 20 && worker->inFlight() > 0; ++i) {
            clock += kLatency;
            worker->pump();
        }
        // A failed ASSERT returns from this function only: the calling test goes on, with the
        // failure recorded.
        ASSERT_EQ(worker->inFlight(), 0u);
    }

    // Signs in from scratch: initialize, activate, then authenticate, since an authenticate before
    // activation is refused. Each successful call also leaves a new auth code to be fetched with
    // serverAuthCode().
    bool signInToGames() {
        games->initialize(authCodeConfig());
        games->activate();
        // Starts as false so that an answer that does not come counts as a failed sign-in. The
        // callback writes to this local, which is why settle() has to run before the return.
        bool ok = false;
        games->authenticate([&](bool success, const std::string&) { ok = success; });
        settle();
        return ok;
    }

    // Turns an identity call with a callback into a plain return value: it passes its own callback
    // to the given function, then settles so that the callback has run before the result is
    // returned.
    UserTaskResult wait(std::function<void(IdentityService::UserDone)> call) {
        UserTaskResult out;
        // Stays in place when the callback does not run, so a failed check prints this instead of
        // an empty reason.
        out.error = "no answer";
        call([&](const UserTaskResult& r) { out = r; });
        settle();
        return out;
    }
    // Uses up the code of the latest games sign-in. A code is handed out once, so signInToGames()
    // must come before each use of this helper.
    UserTaskResult signInWithGames() {
        std::string code = games->serverAuthCode();
        return wait([&](auto done) { identity->signInWithCredential(IdentityService::gamesCredential(code), done); });
    }

    // Asks for the leaderboard screen and returns the latest overview shown. Its settle() also
    // delivers answers to earlier requests, and some tests rely on that. With nothing presented
    // the result is a default overview.
    GamesOverview shownOverview() {
        games->showLeaderboard();
        settle();
        return screen.presented.empty() ? GamesOverview{} : screen.presented.back();
    }

    TempFolder scratch;  // a fresh mkdtemp folder, removed with the fixture
    fs::path dir;
    RecordingLog log;
    double clock = 0;
    // A fixed start lets tests write expected times out in full, such as 1'800'000'100. It is
    // atomic so that the services may read it on the worker thread while a test changes it.
    std::atomic<int64_t> unixNow{1'800'000'000};
    TokenPublicKey pub{};
    TokenSecretKey secret{};
    SeenScreen screen;
    std::unique_ptr<ServiceWorker> worker;
    std::unique_ptr<LocalGamesService> games;
    std::unique_ptr<LocalIdentityService> identity;
};

// At clock 0 three requests are made. The refused sign-in and the refused score are due at 0.05,
// and the slow sign-in at 1.0 + 0.05 = 1.05. The clock is then put just before and on these times.
TEST_F(LocalServices, AnswersComeOnThePumpingThreadOnlyOnceTheirDelayIsOverAndInOrder) {
    std::vector<std::string> seen;
    const auto mainThread = std::this_thread::get_id();
    games->authenticate([&](bool ok, const std::string& why) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seen.push_back(std::string(ok ? "signed in" : "refused: ") + why);
    });
    // Activation follows before the first answer is delivered, yet that answer is still the
    // refusal: it goes by the state at the time of the call.
    games->initialize(authCodeConfig());
    games->activate();
    games->setSignInDelay(1.0);
    games->authenticate([&](bool ok, const std::string&) { seen.push_back(ok ? "late sign-in" : "late refusal"); });
    // The sign-in asked for above is still in flight, so the player does not count as signed in
    // and the score is refused.
    games->reportScore(3, "lb.levels", [&](bool ok) { seen.push_back(ok ? "score" : "score refused"); });

    clock = kLatency / 2;
    worker->pump();
    EXPECT_TRUE(seen.empty());
    clock = kLatency;
    worker->pump();
    // The slow sign-in does not hold back the answers behind it.
    EXPECT_EQ(seen, (std::vector<std::string>{"refused: the games service is not activated", "score refused"}));
    // The sign-in delay alone is over here, but the worker's latency comes on top of it, so the
    // count stays at two.
    clock = 1.0;
    worker->pump();
    EXPECT_EQ(seen.size(), 2u);
    clock = 1.0 + kLatency;
    worker->pump();
    EXPECT_EQ(seen.back(), "late sign-in");
    EXPECT_TRUE(games->isSignedIn());
    // Exactly one pop-up: neither the refused sign-in nor the refused score put up a notice of its
    // own.
    ASSERT_EQ(screen.popUps, (std::vector<std::string>{"Signed in as Ada"}));
}

TEST(ServiceWorker, AnAnswerInFlightWhenTheClockIsSetKeepsTheWaitItHadLeft) {
    // The services start on the wall clock and the game hands them its own clock a moment later:
    // what was asked in between must neither arrive at once nor be held for the whole other clock.
    ServiceWorker worker;
    worker.setLatency(0.5);
    bool answered = false;
    // Asked for on the worker's own clock, with 0.5 seconds to wait.
    worker.answerLater([&] { answered = true; });
    double now = 1000;
    // The new clock reads 1000, so the answer becomes due at 1000.5 less the little real time that
    // has passed. At 1000 it must still wait, and at 1000.5 it must arrive.
    worker.setClock([&] { return now; });
    worker.pump();
    EXPECT_FALSE(answered);
    now = 1000.5;
    worker.pump();
    EXPECT_TRUE(answered);
}

TEST_F(LocalServices, ProgressOnlyRisesTheBestScoreKeepsItsTimeAndEventsAddUpAcrossRuns) {
    ASSERT_TRUE(signInToGames());
    struct Report {
        double progress;
        double stored;
        bool completed;
    };
    // The reports build on each other: 30 is stored, 10 leaves it at 30, 100 completes the
    // achievement, and 50 takes back neither the percentage nor the completion.
    for (const Report& r : {Report{30, 30, false}, Report{10, 30, false}, Report{100, 100, true}, Report{50, 100, true}}) {
        bool ok = false;
        games->reportProgress("ach.first", r.progress, [&](bool success) { ok = success; });
        std::vector<AchievementRecord> list;
        // Asked for before settle(), so the list must already hold the report made just ahead of
        // it: requests take effect in the order they were made.
        games->loadAchievements([&](std::vector<AchievementRecord> l) { list = std::move(l); });
        settle();
        EXPECT_TRUE(ok) << r.progress;
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].id, "ach.first");
        EXPECT_DOUBLE_EQ(list[0].percentCompleted, r.stored) << r.progress;
        EXPECT_EQ(list[0].completed, r.completed) << r.progress;
        EXPECT_FALSE(list[1].completed);
    }
    struct Score {
        int64_t score;
        int64_t at;
    };
    // The best goes from 5 to 9. The 3 is lower and changes nothing, and the second 9 only equals
    // the best, so the time stays at 1'800'000'300.
    for (const Score& s : {Score{5, 1'800'000'100}, Score{3, 1'800'000'200}, Score{9, 1'800'000'300}, Score{9, 1'800'000'400}}) {
        // The time moves on between reports without a settle(), so each score has to carry the
        // time at which it was reported, not the time at which it is written.
        unixNow = s.at;
        games->reportScore(s.score, "lb.levels", nullptr);
    }
    games->incrementEvent("ev.played", 2);
    games->incrementEvent("ev.played", 3);
    // Both start as true, so only an answer of false can make the checks below pass.
    bool unknownProgress = true, unknownScore = true;
    games->reportProgress("ach.nope", 100, [&](bool ok) { unknownProgress = ok; });
    games->reportScore(1, "lb.nope", [&](bool ok) { unknownScore = ok; });
    games->incrementEvent("ev.nope", 1);
    settle();
    EXPECT_FALSE(unknownProgress);
    EXPECT_FALSE(unknownScore);

    // From here on the values come from the files, not from the memory of the first run.
    restart();
    ASSERT_TRUE(signInToGames());
    GamesOverview o = shownOverview();
    EXPECT_TRUE(o.signedIn);
    EXPECT_EQ(o.playerName, "Ada");
    ASSERT_EQ(o.leaderboards.size(), 1u);
    EXPECT_EQ(o.leaderboards[0].best, 9);
    EXPECT_EQ(o.leaderboards[0].setAt, 1'800'000'300);
    ASSERT_EQ(o.achievements.size(), 2u);
    EXPECT_TRUE(o.achievements[0].completed);
    EXPECT_EQ(o.achievements[1].percent, 0);

    // The services are closed before the test opens their file itself and looks at the rows.
    stop();
    SqliteDb db;
    ASSERT_TRUE(db.open(dir / "games.db", "", log));
    auto rows = db.query("SELECT id, count FROM event ORDER BY id");
    ASSERT_TRUE(rows);
    // One row only: the unknown ev.nope left nothing behind, and the two reports of 2 and 3 were
    // added up to 5 in the row of ev.played.
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(sqlText((*rows)[0][0]), "ev.played");
    EXPECT_EQ(sqlInt((*rows)[0][1]), 5);
    auto players = db.query("SELECT COUNT(*) FROM player");
    EXPECT_EQ(sqlInt((*players)[0][0]), 1);  // the second run signed the same player in
    start();
}

TEST_F(LocalServices, SignedOutOrOfflineEveryReportFailsAndTheScreenSaysWhy) {
    struct Case {
        bool offline;
        const char* message;
    };
    // The first round does not try to sign in. The second goes offline before it tries, so the
    // sign-in itself fails.
    for (const Case& c : {Case{false, "Not signed in to the games service."},
                          Case{true, "The games service cannot be reached."}}) {
        restart();
        games->setOffline(c.offline);
        if (c.offline) {
            EXPECT_FALSE(signInToGames());
            EXPECT_EQ(screen.popUps.back(), "Games service offline: not signed in");
        }
        std::vector<std::string> seen;
        games->reportProgress("ach.first", 100, [&](bool ok) { seen.push_back(ok ? "progress" : "no progress"); });
        games->reportScore(1, "lb.levels", [&](bool ok) { seen.push_back(ok ? "score" : "no score"); });
        games->loadAchievements([&](std::vector<AchievementRecord> l) { seen.push_back(std::to_string(l.size()) + " loaded"); });
        games->incrementEvent("ev.played", 1);
        // The reports above have not been answered yet. The settle() inside this helper delivers
        // them together with the overview, so seen can only be compared after it.
        GamesOverview o = shownOverview();
        EXPECT_EQ(seen, (std::vector<std::string>{"no progress", "no score", "0 loaded"})) << c.offline;
        EXPECT_FALSE(o.signedIn);
        EXPECT_EQ(o.message, c.message);
        EXPECT_TRUE(o.leaderboards.empty());
        EXPECT_FALSE(games->serverAuthCode().size());
    }
    // The log is not cleared between the rounds, so this line may come from either of them.
    EXPECT_TRUE(log.contains("leaderboard is not available: not signed in"));
}

TEST_F(LocalServices, AGamesAuthCodeIsRandomSingleUseShortLivedAndNeverStoredOrLoggedAsItIs) {
    ASSERT_TRUE(signInToGames());
    const std::string first = games->serverAuthCode();
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(games->serverAuthCode(), "");  // handed out once
    ASSERT_TRUE(signInToGames());
    const std::string second = games->serverAuthCode();
    EXPECT_NE(first, second);

    // Takes the code as an argument, unlike signInWithGames(), so that old, used and made-up codes
    // can be tried.
    auto signIn = [&](const std::string& code) {
        return wait([&](auto done) { identity->signInWithCredential(IdentityService::gamesCredential(code), done); });
    };
    // The second sign-in has already produced another code, and the first one still works: a new
    // code does not cancel an older one that is unused.
    UserTaskResult ok = signIn(first);
    ASSERT_EQ(ok.status, TaskStatus::succeeded) << ok.error;
    EXPECT_EQ(ok.user->displayName, "Ada");
    UserTaskResult again = signIn(first);
    EXPECT_EQ(again.status, TaskStatus::faulted);
    EXPECT_NE(again.error.find("not valid"), std::string::npos);

    // The clock has stood still since the second code was made, so its age is now exactly the
    // lifetime. That is already too old.
    unixNow += LocalGamesService::kAuthCodeLifetime;
    EXPECT_EQ(signIn(second).status, TaskStatus::faulted);  // expired
    EXPECT_EQ(signIn("").status, TaskStatus::faulted);
    // The right length, but not a code that the service handed out.
    EXPECT_EQ(signIn(std::string(64, 'a')).status, TaskStatus::faulted);

    // When the last connection closes, SQLite normally moves the write-ahead log into the main
    // file, so reading the two main files afterwards covers what was stored.
    stop();
    for (const char* file : {"games.db", "identity.db"}) {
        std::string bytes = readBytes(dir / file);
        EXPECT_EQ(bytes.find(first), std::string::npos) << file;
        EXPECT_EQ(bytes.find(second), std::string::npos) << file;
    }
    // The log has been kept since the start of the test, so this covers the making, the use and
    // the refusal of both codes.
    for (const LogLine& l : log.lines()) {
        EXPECT_EQ(l.text.find(first), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find(second), std::string::npos) << l.text;
    }
    start();
}

// Follows one account id through three ways of reaching it: an anonymous sign-in and link, a
// restored session, and a new sign-in with the linked games player.
TEST_F(LocalServices, AnAnonymousAccountIsRestoredAtTheNextStartAndLinkingKeepsItsId) {
    int changes = 0;
    identity->subscribeStateChanged([&] { ++changes; });
    UserTaskResult anon = wait([&](auto done) { identity->signInAnonymously(done); });
    ASSERT_EQ(anon.status, TaskStatus::succeeded) << anon.error;
    EXPECT_TRUE(anon.user->isAnonymous);
    EXPECT_EQ(identity->currentUser(), anon.user);
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(signInToGames());
    std::string code = games->serverAuthCode();
    UserTaskResult linked = wait([&](auto done) { identity->linkWithCredential(IdentityService::gamesCredential(code), done); });
    ASSERT_EQ(linked.status, TaskStatus::succeeded) << linked.error;
    EXPECT_EQ(linked.user->userId, anon.user->userId);
    EXPECT_FALSE(linked.user->isAnonymous);
    EXPECT_EQ(linked.user->displayName, "Ada");
    ASSERT_EQ(linked.user->providerData.size(), 1u);
    EXPECT_EQ(linked.user->providerData[0].providerId, IdentityService::kGamesProviderId);
    EXPECT_EQ(identity->currentUser(), linked.user);
    EXPECT_EQ(changes, 1);  // a link changes the account, not who is signed in

    restart();
    changes = 0;
    // Subscribes again because the restart made a new identity service, which knows nothing of the
    // earlier subscriber.
    identity->subscribeStateChanged([&] { ++changes; });
    EXPECT_EQ(identity->currentUser(), nullptr);  // the restored session arrives like any answer
    settle();
    ASSERT_NE(identity->currentUser(), nullptr);
    EXPECT_EQ(identity->currentUser()->userId, anon.user->userId);
    EXPECT_FALSE(identity->currentUser()->isAnonymous);
    EXPECT_EQ(changes, 1);

    // The same games player signing in again finds the account it was linked to.
    ASSERT_TRUE(signInToGames());
    UserTaskResult back = signInWithGames();
    ASSERT_EQ(back.status, TaskStatus::succeeded) << back.error;
    EXPECT_EQ(back.user->userId, anon.user->userId);
}

TEST_F(LocalServices, AProviderAccountBelongsToOneUserAndAFailedLinkLeavesTheUserAsBefore) {
    ASSERT_TRUE(signInToGames());
    UserTaskResult gamesUser = signInWithGames();
    ASSERT_EQ(gamesUser.status, TaskStatus::succeeded) << gamesUser.error;

    // Signing in anonymously replaces the games user as the current one, which gives a second user
    // who then tries to claim the same games player.
    UserTaskResult other = wait([&](auto done) { identity->signInAnonymously(done); });
    ASSERT_EQ(other.status, TaskStatus::succeeded);
    // The earlier code was spent on the first sign-in, so linking needs a new one.
    ASSERT_TRUE(signInToGames());
    std::string code = games->serverAuthCode();
    UserTaskResult refused = wait([&](auto done) { identity->linkWithCredential(IdentityService::gamesCredential(code), done); });
    EXPECT_EQ(refused.status, TaskStatus::faulted);
    EXPECT_EQ(refused.error, "this account is already linked to another user");
    // After the refusal the current user is still the same object as before, not a changed copy.
    EXPECT_EQ(identity->currentUser(), other.user);
    EXPECT_TRUE(identity->currentUser()->isAnonymous);

    restart();
    // Asked for straight after the restart, while the restored session is still on its way. The
    // settle() in wait() delivers both.
    UserTaskResult nobody = wait([&](auto done) {
        identity->linkWithCredential(IdentityService::socialCredential("whatever"), done);
    });
    // The restored session is the anonymous one, and the bad token is refused.
    EXPECT_EQ(nobody.status, TaskStatus::faulted);
    ASSERT_NE(identity->currentUser(), nullptr);
    EXPECT_EQ(identity->currentUser()->userId, other.user->userId);
}

TEST_F(LocalServices, TokensAreAcceptedOnlyWhenSignedByTheConfiguredKeyAndNotExpired) {
    TokenPublicKey otherPub{};
    TokenSecretKey otherSecret{};
    makeTokenKeyPair(otherPub, otherSecret);
    // Ten minutes ahead of the test's clock, which this test does not move, so these tokens stay
    // in date throughout.
    const int64_t later = unixNow + 600;
    const std::string good = signToken({"sub-7", "Grace", later}, secret);
    std::string tampered = good;
    // Index 5 lies behind the three characters of the prefix "v1.", inside the claims. Choosing
    // between A and B makes sure that the character really changes, whatever it was.
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string token;
        bool accepted;
    };
    // Apart from the good token, each case has one thing wrong. The expired one is rightly signed
    // and only a second too old.
    for (const Case& c : {Case{"good", good, true}, Case{"tampered claims", tampered, false},
                          Case{"another key", signToken({"sub-7", "Grace", later}, otherSecret), false},
                          Case{"expired", signToken({"sub-7", "Grace", unixNow - 1}, secret), false},
                          Case{"not a token", "v1.nonsense", false}, Case{"empty", "", false},
                          Case{"an empty signature", "v1.hv1.", false}}) {
        // Each token goes through both ways in, and they must agree. The good token is used twice
        // here, so unlike a games auth code it is not used up by a sign-in.
        UserTaskResult custom = wait([&](auto done) { identity->signInWithCustomToken(c.token, done); });
        UserTaskResult social = wait([&](auto done) {
            identity->signInWithCredential(IdentityService::socialCredential(c.token), done);
        });
        EXPECT_EQ(custom.status == TaskStatus::succeeded, c.accepted) << c.what << ": " << custom.error;
        EXPECT_EQ(social.status == TaskStatus::succeeded, c.accepted) << c.what << ": " << social.error;
        if (c.accepted) {
            EXPECT_EQ(custom.user->displayName, "Grace");
            EXPECT_FALSE(custom.user->isAnonymous);
            ASSERT_EQ(social.user->providerData.size(), 1u);
            EXPECT_EQ(social.user->providerData[0].providerId, IdentityService::kSocialProviderId);
        }
    }
    restart(false);
    // The token is still in date and rightly signed. It is refused because this start has no
    // public key to check it with.
    EXPECT_EQ(wait([&](auto done) { identity->signInWithCustomToken(good, done); }).status, TaskStatus::faulted);
    for (const LogLine& l : log.lines()) EXPECT_EQ(l.text.find(good), std::string::npos) << l.text;
}

TEST_F(LocalServices, ADamagedOrTamperedFileIsKeptAsideAndTheServiceStartsAfresh) {
    // A first run gives the file its tables and a player row, so the damage below is done to a
    // real database.
    ASSERT_TRUE(signInToGames());
    stop();
    const std::string healthy = readBytes(dir / "games.db");
    // A trigger that would spin for ever at the first event written: it must never run.
    auto withTrigger = [&] {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "games.db").c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER slow AFTER INSERT ON event BEGIN SELECT count(*) FROM (WITH RECURSIVE "
                               "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* logged;
    };
    // The cut page keeps the 100 bytes of the SQLite file header and overwrites the next 4000, so
    // the file still looks like a database at first glance. Its length stays the same: 100 + 4000
    // + the rest from 4100 on.
    const Case cases[] = {
        {"text", [&] { writeBytes(dir / "games.db", "this is not a database, just some text....."); }, "is damaged"},
        {"a cut page", [&] { writeBytes(dir / "games.db", healthy.substr(0, 100) + std::string(4000, 'x') + healthy.substr(4100)); },
         "is damaged"},
        {"a trigger", withTrigger, "which this game never makes"},
    };
    for (const Case& c : cases) {
        // Clears the copies set aside in the previous round, so that exactly one is expected each
        // time, along with any log files SQLite left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeBytes(dir / "games.db", healthy);
        c.damage();
        // Read after the damage and before the start, to show that the copy set aside is the
        // damaged file byte for byte.
        const std::string before = readBytes(dir / "games.db");
        log.clear();
        start();
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        ASSERT_EQ(keptAsideCopies(dir / "games.db").size(), 1u) << c.what;
        EXPECT_EQ(readBytes(keptAside(dir / "games.db")), before) << c.what;
        ASSERT_TRUE(signInToGames()) << c.what;
        // The insert that would fire the trigger if it had been carried over into the new file.
        games->incrementEvent("ev.played", 1);
        settle();
        stop();
    }
}

TEST_F(LocalServices, ASetAsideCopyNeverReplacesAnEarlierOneAndOnlyTheNewestFewAreKept) {
    stop();
    // Makes two files more than are kept, so the copies numbered 0 and 1 have to go and the oldest
    // one left is number 2.
    for (int i = 0; i < kKeptAside + 2; ++i) {
        // Overwrites the new database that the previous start put in place of the damaged file.
        writeBytes(dir / "identity.db", "damaged file number " + std::to_string(i) + std::string(100, '.'));
        start();
        stop();
    }
    std::vector<fs::path> copies = keptAsideCopies(dir / "identity.db");
    ASSERT_EQ(copies.size(), static_cast<size_t>(kKeptAside));
    // The copies are expected oldest first, so copies[i] holds number i + 2. The 21 characters
    // compared are the 20 of the fixed text and one digit, which holds while the numbers stay
    // below ten.
    for (int i = 0; i < kKeptAside; ++i)
        EXPECT_EQ(readBytes(copies[i]).substr(0, 21), "damaged file number " + std::to_string(i + 2)) << copies[i];
}

// What passes (a full disk, a failing read, a file another program holds, a file that cannot be opened)
// keeps the file as it is: the service is unavailable for the session, and the next start has every row.
TEST_F(LocalServices, APassingFaultKeepsTheFileAndTheServiceIsUnavailableUntilItPasses) {
    ASSERT_TRUE(signInToGames());
    // This score is the mark of the original file: finding 7 again after each fault shows that the
    // file was neither replaced nor emptied.
    games->reportScore(7, "lb.levels", nullptr);
    settle();
    stop();
    struct Case {
        const char* what;
        SqliteFaults::Fault fault;
        bool holdLock;
    };
    for (const Case& c : {Case{"a read error", SqliteFaults::Fault::ioErrorOnRead, false},
                          Case{"no open", SqliteFaults::Fault::cannotOpen, false},
                          Case{"a lock held elsewhere", SqliteFaults::Fault::none, true}}) {
        // Stays null in the rounds without a lock, and the release further down goes by that.
        sqlite3* holder = nullptr;
        if (c.holdLock) {
            // Another program's exclusive lock: with the file in rollback mode no reader gets in.
            ASSERT_EQ(sqlite3_open((dir / "games.db").c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        log.clear();
        {
            // Set up before start() so that the services open their files with the fault in place.
            // It ends with this block, after stop() has closed them.
            SqliteFaults faults(dir.string());
            faults.set(c.fault);
            start();
            EXPECT_FALSE(signInToGames()) << c.what;
            stop();
        }
        if (holder) {
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
        }
        EXPECT_TRUE(log.contains("games.db cannot be used now")) << c.what;
        EXPECT_TRUE(log.contains("kept as it is")) << c.what;
        // A passing fault must not be taken for damage, because a damaged file is set aside and
        // replaced by an empty one.
        EXPECT_FALSE(log.contains("damaged")) << c.what;
        EXPECT_TRUE(keptAsideCopies(dir / "games.db").empty()) << c.what;
        EXPECT_TRUE(keptAsideCopies(dir / "identity.db").empty()) << c.what;

        start();
        ASSERT_TRUE(signInToGames()) << c.what;
        GamesOverview o = shownOverview();
        ASSERT_EQ(o.leaderboards.size(), 1u);
        EXPECT_EQ(o.leaderboards[0].best, 7) << c.what;
        stop();
    }
}

// A full disk lets the file be read: the service signs in, and every write fails, said once.
TEST_F(LocalServices, AFullDiskAtStartOrMidSessionIsSaidOnceAndKeepsWhatTheFileHad) {
    stop();
    SqliteFaults faults(dir.string());  // under every file from the start, failing only when told
    start();
    ASSERT_TRUE(signInToGames());
    games->reportScore(7, "lb.levels", nullptr);
    settle();
    // The first round sets the fault before the services open their files, the second while they
    // are running. Each round ends with the fault lifted and the player signed in, which is the
    // state the next one begins from.
    for (bool atStart : {true, false}) {
        screen.popUps.clear();
        log.clear();
        if (atStart) {
            stop();
            faults.set(SqliteFaults::Fault::fullOnWrite);
            start();
            // Signing in works although nothing can be written, because the player is already in
            // the file from the sign-in before the loop.
            ASSERT_TRUE(signInToGames()) << "the file reads as before";
        } else {
            faults.set(SqliteFaults::Fault::fullOnWrite);
        }
        bool first = true, second = true;
        games->reportScore(9, "lb.levels", [&](bool ok) { first = ok; });
        games->reportProgress("ach.first", 100, [&](bool ok) { second = ok; });
        settle();
        EXPECT_FALSE(first) << atStart;
        EXPECT_FALSE(second) << atStart;
        // Two writes have failed, but the player is told once.
        EXPECT_EQ(std::count(screen.popUps.begin(), screen.popUps.end(), "Games service unavailable: progress not recorded"),
                  1)
            << atStart;
        EXPECT_TRUE(log.contains("cannot write games.db")) << atStart;
        // The services are closed while the disk still counts as full, so nothing held back can
        // reach the file once the fault is lifted.
        stop();
        faults.set(SqliteFaults::Fault::none);
        EXPECT_TRUE(keptAsideCopies(dir / "games.db").empty()) << atStart;
        start();
        ASSERT_TRUE(signInToGames());
        GamesOverview o = shownOverview();
        ASSERT_EQ(o.leaderboards.size(), 1u);
        // Still 7: the failed 9 was neither stored nor saved up for the next start.
        EXPECT_EQ(o.leaderboards[0].best, 7) << atStart;
        EXPECT_FALSE(o.achievements[0].completed) << atStart;
    }
    // The faults object is local and is destroyed before TearDown() runs, so the services must
    // close their files here.
    stop();
}

TEST(SqliteFile, AStatementIsStoppedAtItsTimeLimitAndTheConnectionGoesOn) {
    TempFolder scratch;
    RecordingLog log;
    SqliteDb db;
    ASSERT_TRUE(db.open(scratch.path() / "a.db", "CREATE TABLE IF NOT EXISTS a (x INTEGER)", log));
    // This recursion has no end of its own, so only the time limit can bring the call back.
    EXPECT_FALSE(db.query("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
    EXPECT_EQ(db.lastError(), "interrupted");
    EXPECT_TRUE(db.run("INSERT INTO a VALUES (1)"));
    std::atomic<bool> cancel{true};
    // The flag is already set when the next statement starts. Its 100000 rows give the connection
    // enough work to notice the flag before the insert is done.
    db.setCancel(&cancel);
    EXPECT_FALSE(db.run("INSERT INTO a SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                        "LIMIT 100000) SELECT x FROM c)"));
    cancel = false;
    auto rows = db.query("SELECT count(*) FROM a");
    ASSERT_TRUE(rows);
    // Only the row from the plain insert is there: the cancelled statement left none of its rows
    // behind.
    EXPECT_EQ(sqlInt(rows->front().front()), 1);
}

TEST(SqliteFile, OnlyThePlayerCanReadTheFileAndItsLogsEvenOnesAnOlderGameMadeWider) {
    TempFolder scratch;
    RecordingLog log;
    const fs::path file = scratch.path() / "a.db";
    // Gives the permission bits of the main file, the write-ahead log and the shared-memory file,
    // in that order. A missing file gives 0, which cannot be mistaken for 0600.
    auto modes = [&] {
        std::vector<unsigned> m;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            m.push_back(::stat((file.string() + suffix).c_str(), &st) == 0 ? st.st_mode & 0777 : 0);
        }
        return m;
    };
    const std::vector<unsigned> ownerOnly{0600, 0600, 0600};
    {
        SqliteDb db;
        ASSERT_TRUE(db.open(file, "CREATE TABLE IF NOT EXISTS a (x INTEGER)", log));
        ASSERT_TRUE(db.run("INSERT INTO a VALUES (1)"));
        // Checked while the connection is open, because SQLite normally removes the two side files
        // when the last connection closes.
        EXPECT_EQ(modes(), ownerOnly);
        // Widens the files to 0644. The main file keeps that mode after the close, so the next
        // open has to narrow it again.
        for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((file.string() + suffix).c_str(), 0644);
    }
    SqliteDb again;
    ASSERT_TRUE(again.open(file, "CREATE TABLE IF NOT EXISTS a (x INTEGER)", log));
    ASSERT_TRUE(again.run("INSERT INTO a VALUES (2)"));
    EXPECT_EQ(modes(), ownerOnly);
}

// A new file is made without a sync per step, then put on the disk whole: the main file alone
// (without its write-ahead log) holds the schema, and later writes are synced in full.
TEST(SqliteFile, ANewFileIsWholeInTheMainFileOnceOpenAndSyncedInFullAfter) {
    TempFolder scratch;
    RecordingLog log;
    const fs::path file = scratch.path() / "new.db";
    SqliteDb db;
    ASSERT_TRUE(db.open(file, "CREATE TABLE IF NOT EXISTS a (x INTEGER); CREATE TABLE IF NOT EXISTS b (y TEXT);", log));
    auto synchronous = db.query("PRAGMA synchronous");
    ASSERT_TRUE(synchronous && !synchronous->empty());
    EXPECT_EQ(sqlInt(synchronous->front().front()), 2) << "FULL";
    auto mode = db.query("PRAGMA journal_mode");
    ASSERT_TRUE(mode && !mode->empty());
    EXPECT_EQ(sqlText(mode->front().front()), "wal");

    const fs::path alone = scratch.path() / "alone.db";
    // Copied while the first connection is still open, under a name that does not match its
    // write-ahead log. Tables that were only in that log would be missing from the copy.
    fs::copy_file(file, alone);
    SqliteDb copy;
    ASSERT_TRUE(copy.open(alone, "", log));
    auto tables = copy.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 2u);
    EXPECT_EQ(sqlText((*tables)[0][0]), "a");
    EXPECT_EQ(sqlText((*tables)[1][0]), "b");
    // Covers both connections, since they write to the same log.
    EXPECT_EQ(log.errorCount(), 0u);
}

}  // namespace
}  // namespace vt
