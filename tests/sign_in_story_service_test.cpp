// The start-up sign-in stories on the real local services and the whole game scene, headless: what
// the log says for each way a player can arrive, and a first level whose achievement and score end
// up in the games service's file and on its screen. Built with ThreadSanitizer too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/local_platform.h"
#include "levelmodel/game_config.h"
#include "levelmodel/gpgs_ids.h"
#include "platform/local/dir_resources.h"
#include "platform/local/sqlite_db.h"
#include "platform/testing/recording_log.h"
#include "scenes/solution_drags.h"
#include "screens/games_catalogue.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

const Vec2 kScreen{540.0f, 960.0f};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Passes the games service through, keeping every server auth code it hands out, so a test can look
// for them where they must never be.
class CodeKeepingGames final : public GamesService {
public:
    explicit CodeKeepingGames(GamesService& inner) : inner_(inner) {}
    std::vector<std::string> codes;

    void initialize(const GamesClientConfiguration& c) override { inner_.initialize(c); }
    void setDebugLog(bool on) override { inner_.setDebugLog(on); }
    void activate() override { inner_.activate(); }
    void authenticate(AuthDone done) override { inner_.authenticate(std::move(done)); }
    std::string serverAuthCode() override {
        std::string c = inner_.serverAuthCode();
        if (!c.empty()) codes.push_back(c);
        return c;
    }
    bool isActive() const override { return inner_.isActive(); }
    bool isSignedIn() const override { return inner_.isSignedIn(); }
    void incrementEvent(const std::string& id, uint32_t steps) override { inner_.incrementEvent(id, steps); }
    void reportProgress(const std::string& id, double p, Done done) override { inner_.reportProgress(id, p, std::move(done)); }
    void reportScore(int64_t s, const std::string& id, Done done) override { inner_.reportScore(s, id, std::move(done)); }
    void loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override {
        inner_.loadAchievements(std::move(done));
    }
    void showLeaderboard() override { inner_.showLeaderboard(); }

private:
    GamesService& inner_;
};

class SignInStory : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratch.path();
    }

    // One start of the game on the data folder: runs `seconds` of game time with the script, and
    // returns the lines this run added to the log.
    std::vector<std::string> play(LocalServiceOptions options, double seconds, const std::string& script = "",
                                  std::function<void(SceneStack&, GameSession&)> after = {}) {
        const size_t before = linesOf(readBytes(dir / "voxtangle.log")).size();
        options.catalogue = gamesCatalogue();
        {
            LocalPlatform local(dir, VT_SOURCE_DATA_DIR, false, std::move(options));
            local.setAnswersEveryFrame(true);
            for (const auto& [key, value] : storeBefore) local.platform().settings->setInt(key, value);
            if (!storeBefore.empty()) local.platform().settings->save();
            storeBefore.clear();
            CodeKeepingGames keeping(local.games());
            local.platform().games = &keeping;
            SceneStack stack(local.platform(), 1, kScreen);
            GameSession session(stack, local, false);
            ScriptParse parsed = parseScript(script);
            EXPECT_TRUE(parsed.errors.empty());
            runHeadless(stack, {static_cast<long long>(seconds * 60), parsed.events});
            if (after) after(stack, session);
            codes.insert(codes.end(), keeping.codes.begin(), keeping.codes.end());
        }
        auto all = linesOf(readBytes(dir / "voxtangle.log"));
        return {all.begin() + static_cast<long>(std::min(before, all.size())), all.end()};
    }

    // The script of a run that solves the numbered level `level` from the start screen, ending with
    // the frame after which the game has had time to report it.
    std::pair<std::string, long long> solveScript(int level) {
        DirResources shipped(VT_SOURCE_DATA_DIR);
        PieceSet pieces = PieceSet::parse(*shipped.load("pieces")).value();
        DragPlan plan = planLevelSolution(pieces, *shipped.load("Levels/level" + std::to_string(level)), kScreen);
        EXPECT_EQ(plan.error, "") << level;
        std::ostringstream script;
        script << "60 widget playButton\n";
        long long last = writeDragScript(plan.drags, 60 + framesUntilDraggable(plan.drags.size()), script);
        return {script.str(), last};
    }

    TempFolder scratch;  // a fresh mkdtemp folder, removed with the fixture
    fs::path dir;
    std::vector<std::string> codes;  // every games auth code the game was handed
    std::map<std::string, int32_t> storeBefore;  // stored settings the next run starts with
};

// The lines (level letter included) appear in this order, others between them allowed; "{id}" stands
// for one user id, the same in every line.
::testing::AssertionResult inOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
    static const std::regex userId("[0-9a-f]{28}");
    std::string id;
    size_t at = 0;
    for (const std::string& want : expected) {
        bool found = false;
        for (; at < log.size() && !found; ++at) {
            std::string line = log[at];
            std::smatch m;
            if (want.find("{id}") != std::string::npos && std::regex_search(log[at], m, userId)) {
                const std::string seen = m.str();
                if (id.empty() || seen == id) line = std::regex_replace(line, userId, "{id}");
                if (line == want && id.empty()) id = seen;
            }
            found = line == want;
        }
        if (!found) {
            std::string all;
            for (const auto& l : log) all += "  " + l + "\n";
            return ::testing::AssertionFailure() << "missing, in order: \"" << want << "\"\nthe log:\n" << all;
        }
    }
    return ::testing::AssertionSuccess();
}

bool has(const std::vector<std::string>& log, const std::string& part) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

LocalServiceOptions offline() {
    LocalServiceOptions o;
    o.gamesOffline = true;
    return o;
}

TEST_F(SignInStory, ANewPlayerWithoutTheGamesServiceIsMadeAnonymousAndIsWelcomedBackNextTime) {
    auto first = play(offline(), 7);
    EXPECT_TRUE(inOrder(first, {"I AuthBehaviourScript Start()", "I Login()", "I ready to auth",
                                "I is user logged in: False", "I Signed in {id}", "I User signed in successfully:  ({id})"}));
    EXPECT_FALSE(has(first, "PlayLinker"));  // a refused games sign-in reads no code and links nothing
    EXPECT_FALSE(has(first, "result: "));
    EXPECT_FALSE(has(first, "welcome back"));

    auto second = play(offline(), 7);
    EXPECT_TRUE(inOrder(second, {"I ready to auth", "I Signed in {id}", "I welcome back user -> {id}"}));
    EXPECT_FALSE(has(second, "User signed in successfully"));
    // The same account as the first run.
    std::smatch a, b;
    std::string firstText, secondText;
    for (auto& l : first) firstText += l + "\n";
    for (auto& l : second) secondText += l + "\n";
    static const std::regex userId("[0-9a-f]{28}");
    ASSERT_TRUE(std::regex_search(firstText, a, userId));
    ASSERT_TRUE(std::regex_search(secondText, b, userId));
    EXPECT_EQ(a.str(), b.str());
}

TEST_F(SignInStory, TheGamesSignInDecidesBySignInOrLinkWhetherItCameBeforeOrAfterTheFiveSeconds) {
    LocalServiceOptions during;
    auto quick = play(during, 7);
    EXPECT_TRUE(inOrder(quick, {"I Login()", "I is user logged in: True", "I result: signed in as Player", "I PlayLinker",
                                "I Signed in {id}", "I [Play] User signed in successfully: Player ({id})",
                                "I welcome back user -> {id}"}));
    EXPECT_FALSE(has(quick, "SignInAnonymouslyAsync"));
    EXPECT_FALSE(has(quick, "User signed in successfully:  ("));  // no anonymous account

    fs::remove_all(dir);
    fs::create_directories(dir);
    LocalServiceOptions after;
    after.gamesSignInDelaySeconds = 6;
    auto slow = play(after, 8);
    EXPECT_TRUE(inOrder(slow, {"I ready to auth", "I User signed in successfully:  ({id})", "I is user logged in: True",
                               "I PlayLinker", "I credential provider is gamesservice",
                               "I Credentials successfully linked to Firebase user: Player ({id})"}));
    EXPECT_FALSE(has(slow, "[Play]"));

    // The linked account is now a games account: the next start restores it and the games sign-in
    // leaves it as it is.
    auto next = play({}, 3);
    EXPECT_TRUE(inOrder(next, {"I Signed in {id}", "I welcome back user -> {id}", "I PlayLinker"}));
    EXPECT_FALSE(has(next, "Credentials successfully linked"));
    EXPECT_FALSE(has(next, "[Play]"));

    for (const std::string& code : codes)
        for (const char* file : {"voxtangle.log", "analytics.jsonl", "games.db", "identity.db", "settings.bin"})
            EXPECT_EQ(readBytes(dir / file).find(code), std::string::npos) << file;
    EXPECT_GE(codes.size(), 2u);
}

TEST_F(SignInStory, AFailedDependencyCheckLeavesThePlayerWithoutAnIdentityWhileTheGamesPartGoesOn) {
    LocalServiceOptions broken;
    broken.cloudStatus = DependencyStatus::UnavailableOther;
    auto log = play(broken, 7);
    EXPECT_TRUE(inOrder(log, {"I AuthBehaviourScript Start()", "E Could not resolve all Firebase dependencies: UnavailableOther",
                              "I is user logged in: True", "I PlayLinker"}));
    for (const char* never : {"ready to auth", "Signed in", "User signed in successfully", "welcome back", "linked"})
        EXPECT_FALSE(has(log, never)) << never;
}

TEST_F(SignInStory, TheFirstLevelEndsUpInTheGamesFileAndOnItsScreen) {
    auto [solve, last] = solveScript(0);
    std::ostringstream script;
    script << solve;
    // Back to the start screen, then the trophy.
    script << last + 200 << " key back\n" << last + 260 << " widget leaderBoardButton\n";
    std::vector<std::string> shown;
    bool closedByBack = false;
    auto log = play({}, static_cast<double>(last + 320) / 60.0, script.str(), [&](SceneStack& stack, GameSession& s) {
        shown = s.gamesScreen().texts();
        runHeadless(stack, {30, parseScript("10 widget gamesBackButton\n").events});
        closedByBack = !s.gamesScreen().isOpen();
    });
    EXPECT_TRUE(inOrder(log, {"I level unlocked progress for 1 -> True"}));

    const std::string prefix = config::kGamesIdPrefix;
    SqliteDb db;
    RecordingLog dbLog;
    ASSERT_TRUE(db.open(dir / "games.db", "", dbLog));
    auto ach = db.query("SELECT percent, completed FROM achievement WHERE id = ?",
                        {prefix + GPGSIds::achievement_first_puzzle_unlocked});
    ASSERT_TRUE(ach && ach->size() == 1);
    EXPECT_EQ(sqlReal((*ach)[0][0]), 100.0);
    EXPECT_EQ(sqlInt((*ach)[0][1]), 1);
    auto score = db.query("SELECT best FROM score WHERE leaderboard = ?", {prefix + GPGSIds::leaderboard_leaderboard});
    ASSERT_TRUE(score && score->size() == 1);
    EXPECT_EQ(sqlInt((*score)[0][0]), 1);
    auto others = db.query("SELECT COUNT(*) FROM achievement WHERE completed = 1");
    EXPECT_EQ(sqlInt((*others)[0][0]), 1);

    // What the player reads on the trophy's screen.
    auto at = [&](const std::string& text) { return std::find(shown.begin(), shown.end(), text) - shown.begin(); };
    // The achievements the game counts towards say what they ask, and how far the player is.
    ASSERT_LT(at("Solve 1 level"), static_cast<long>(shown.size()));
    EXPECT_EQ(shown.at(at("Solve 1 level") + 1), "UNLOCKED");
    ASSERT_LT(at("Solve 6 levels"), static_cast<long>(shown.size()));
    EXPECT_EQ(shown.at(at("Solve 6 levels") + 1), "1/6");
    EXPECT_EQ(shown.at(at("Levels unlocked") + 1), "1");
    EXPECT_EQ(shown.at(at("Daily puzzles") + 1), "-");
    EXPECT_EQ(shown.front(), "Signed in as Player");
    EXPECT_TRUE(closedByBack);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Only a threshold of unlocked levels completes an achievement in the games file; the others leave
// every achievement as it was.
TEST_F(SignInStory, UnlockingTheSixthLevelCompletesItsAchievementAndTheThirdNone) {
    struct Case {
        int32_t unlocked;  // stored before the run: the level played is this index
        const char* achievement;  // completed by the run, or none
    };
    const std::string prefix = config::kGamesIdPrefix;
    for (const Case& c : {Case{5, GPGSIds::achievement_on_the_right_way}, Case{2, nullptr}}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        storeBefore = {{"level", c.unlocked}};
        auto [script, last] = solveScript(c.unlocked);
        auto log = play({}, static_cast<double>(last + 240) / 60.0, script);
        EXPECT_TRUE(inOrder(log, {"I level unlocked progress for " + std::to_string(c.unlocked + 1) + " -> True"}))
            << c.unlocked;

        SqliteDb db;
        RecordingLog dbLog;
        ASSERT_TRUE(db.open(dir / "games.db", "", dbLog));
        auto done = db.query("SELECT id FROM achievement WHERE completed = 1");
        ASSERT_TRUE(done);
        std::vector<std::string> completed;
        for (auto& row : *done) completed.push_back(sqlText(row[0]));
        EXPECT_EQ(completed, c.achievement ? std::vector<std::string>{prefix + c.achievement} : std::vector<std::string>{})
            << c.unlocked;
        auto best = db.query("SELECT best FROM score WHERE leaderboard = ?", {prefix + GPGSIds::leaderboard_leaderboard});
        ASSERT_TRUE(best && best->size() == 1);
        EXPECT_EQ(sqlInt((*best)[0][0]), c.unlocked + 1);
    }
}

}  // namespace
}  // namespace vt
