// The desktop platform pieces other than the stores: shipped texts, analytics records, the signed-out
// games service, the data folder, the log; and the recording games service that game tests lean on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/local/data_dir.h"
#include "platform/local/dir_resources.h"
#include "platform/local/file_documents.h"
#include "platform/local/file_log.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/local_games_service.h"
#include "platform/natural_order.h"
#include "platform/testing/memory_resources.h"
#include "platform/testing/recording_games_service.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"
#include "platform/testing/test_platform.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

class LocalFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratch.path();
    }

    static void writeText(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::vector<std::string> readLines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempFolder scratch;
    fs::path dir;
};

std::vector<std::string> namesOf(const std::vector<NamedText>& texts) {
    std::vector<std::string> names;
    for (const auto& t : texts) names.push_back(t.name);
    return names;
}

TEST(NaturalOrderTest, ComparesDigitRunsByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"level2", "level10", true},   {"level10", "level2", false}, {"level9", "level9", false},
        {"level", "level0", true},     {"level0", "level", false},   {"a1b2", "a1b10", true},
        {"level01", "level1", true},   {"level1", "level01", false},  // equal values: plain byte order
        {"level2", "levelA", true},    {"99999999999999999999", "100000000000000000000", true},
    };
    for (const auto& c : cases) EXPECT_EQ(naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

using DirResourcesTest = LocalFolderTest;

TEST_F(DirResourcesTest, ListsTheTextsOfAFolderInNaturalOrderAndLoadsByPath) {
    for (const char* name : {"level10", "level2", "level0", "level1"}) writeText(dir / "Levels" / (std::string(name) + ".txt"), name);
    writeText(dir / "Levels" / "notes.md", "not a text");
    writeText(dir / "Levels" / "old" / "level3.txt", "in a sub-folder");
    writeText(dir / "pieces", "bare name");

    DirResources resources(dir);
    auto texts = resources.list("Levels");
    EXPECT_EQ(namesOf(texts), (std::vector<std::string>{"level0", "level1", "level2", "level10"}));
    EXPECT_EQ(texts[3].text, "level10");

    EXPECT_EQ(resources.load("Levels/level2"), "level2");
    EXPECT_EQ(resources.load("pieces"), "bare name");
    EXPECT_EQ(resources.load("Levels/level99"), std::nullopt);
    EXPECT_EQ(resources.load("Levels"), std::nullopt);  // a folder is not a text
    EXPECT_TRUE(resources.list("NoSuchFolder").empty());
}

TEST_F(DirResourcesTest, NeitherAnOversizedTextNorADeviceIsRead) {
    writeText(dir / "Levels" / "level0.txt", std::string(2 * 1024 * 1024, '0'));
    writeText(dir / "Levels" / "level1.txt", "fine");
    fs::create_symlink("/dev/zero", dir / "Levels" / "level2.txt");
    DirResources resources(dir);
    EXPECT_EQ(resources.load("Levels/level0"), std::nullopt);
    EXPECT_EQ(resources.load("Levels/level2"), std::nullopt);
    EXPECT_EQ(namesOf(resources.list("Levels")), std::vector<std::string>{"level1"});
}

TEST_F(DirResourcesTest, PathsThatLeaveTheRootGiveNothing) {
    writeText(dir / "secret.txt", "outside");
    writeText(dir / "data" / "Levels" / "level0.txt", "inside");
    DirResources resources(dir / "data");
    ASSERT_EQ(resources.load("Levels/level0"), "inside");

    for (const std::string& path : std::vector<std::string>{"../secret", "Levels/../../secret", (dir / "secret").string(), ""}) {
        EXPECT_EQ(resources.load(path), std::nullopt) << path;
    }
    EXPECT_TRUE(resources.list("..").empty());
    EXPECT_TRUE(resources.list(dir.string()).empty());
}

TEST(MemoryResourcesTest, ListsOnlyDirectChildrenInTheDesktopOrder) {
    MemoryResources resources;
    for (const char* path : {"Levels/level10", "Levels/level2", "Levels/old/level3", "LevelsExtra/level1", "pieces"}) {
        resources.set(path, path);
    }
    EXPECT_EQ(namesOf(resources.list("Levels")), (std::vector<std::string>{"level2", "level10"}));
    EXPECT_EQ(resources.load("Levels/old/level3"), "Levels/old/level3");
    EXPECT_EQ(resources.load("Levels/level3"), std::nullopt);
    EXPECT_EQ(resources.loads(), (std::vector<std::string>{"Levels/old/level3", "Levels/level3"}));
}

using JsonlAnalyticsTest = LocalFolderTest;

TEST_F(JsonlAnalyticsTest, AppendsOneJsonLinePerRecordWithUtcTimeNameAndParams) {
    using namespace std::chrono;
    // 2024-05-01T12:00:00.250Z
    auto t = system_clock::time_point(seconds(1714564800)) + milliseconds(250);
    RecordingLog log;
    {
        JsonlAnalytics analytics(dir / "analytics.jsonl", log, [t] { return t; });
        analytics.record("level_start", {{"level", "3"}, {"mode", "daily"}});
        analytics.record("tricky", {{"quote\"and\nnewline", "line one\nline two"}});
        analytics.record("bare");
    }
    {
        JsonlAnalytics reopened(dir / "analytics.jsonl", log, [t] { return t; });
        reopened.record("appended");
    }
    auto lines = readLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"time":"2024-05-01T12:00:00.250Z","name":"level_start","params":{"level":"3","mode":"daily"}})");
    auto tricky = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(tricky["params"]["quote\"and\nnewline"], "line one\nline two");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"], nlohmann::json::object());
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "appended");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonlAnalyticsTest, AFileThatCannotBeOpenedIsLoggedOnceAndRecordsAreDropped) {
    RecordingLog log;
    JsonlAnalytics analytics(dir / "missing" / "analytics.jsonl", log);
    analytics.record("a");
    analytics.record("b");
    EXPECT_EQ(log.errorCount(), 1u);
}

TEST(RecordingGamesServiceTest, HoldsAnswersUntilTheTestGivesThemOrAnswersAtOnce) {
    RecordingGamesService games;
    games.achievements = {{"ach1", 50, false}};
    std::vector<std::string> answers;
    games.reportProgress("ach1", 50, [&](bool ok) { answers.push_back(ok ? "ok" : "failed"); });
    games.loadAchievements([&](std::vector<AchievementRecord> list) { answers.push_back("loaded " + std::to_string(list.size())); });
    EXPECT_TRUE(answers.empty());
    games.answerAll(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "loaded 1"}));

    games.loadAchievements([&](std::vector<AchievementRecord> list) { answers.push_back("loaded " + std::to_string(list.size())); });
    games.answerAll(false);
    EXPECT_EQ(answers.back(), "loaded 0");

    games.answerAtOnce = false;
    games.reportScore(7, "board", [&](bool ok) { answers.push_back(ok ? "ok" : "failed"); });
    EXPECT_EQ(answers.back(), "failed");
    EXPECT_EQ(games.progressReports, (std::vector<ProgressReport>{{"ach1", 50}}));
    EXPECT_EQ(games.scoreReports, (std::vector<ScoreReport>{{7, "board"}}));
    EXPECT_EQ(games.achievementLoads, 2);
}

TEST(TestPlatformTest, TheBundleReachesTheRecordersAndMuteGoesThroughThePrefs) {
    TestPlatform tp;
    Platform& p = tp.platform();
    p.sound->play("click");
    p.sound->toggleMute();
    p.sound->play("victory");  // muted: not played
    EXPECT_EQ(tp.audio.clips(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(tp.prefs.getInt(SoundPlayer::kMuteKey, -1), 1);

    p.settings->setInt("level", 2);
    p.settings->save();
    p.analytics->record("level_start");
    p.log->error("oops");
    p.games->showLeaderboard();
    p.share->shareText("text", true, "title");
    p.remote->setDefaults({{"firstAD", "8"}});
    EXPECT_EQ(tp.settings.savedValues().at("level"), 2);
    EXPECT_EQ(tp.analytics.names(), (std::vector<std::string>{"level_start"}));
    EXPECT_TRUE(tp.log.contains("oops"));
    EXPECT_EQ(tp.games.leaderboardShows, 1);
    EXPECT_EQ(tp.share.requests.size(), 1u);
    EXPECT_EQ(tp.remote.defaultsSet.size(), 1u);
    EXPECT_EQ(p.resources->load("Levels/level0"), std::nullopt);
}

using DataDirTest = LocalFolderTest;

TEST_F(DataDirTest, PicksTheFlagThenXdgThenHomeAndCreatesAPrivateFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> flag;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;  // empty: an error
    };
    const std::string d = dir.string();
    const Case cases[] = {
        {"flag wins", d + "/flag", d + "/xdg", d + "/home", dir / "flag"},
        {"xdg", std::nullopt, d + "/xdg", d + "/home", dir / "xdg" / "voxtangle"},
        {"empty xdg", std::nullopt, "", d + "/home", dir / "home" / ".local" / "share" / "voxtangle"},
        {"relative xdg", std::nullopt, "rel/xdg", d + "/home", dir / "home" / ".local" / "share" / "voxtangle"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, {}},
        {"empty flag", "", d + "/xdg", d + "/home", {}},
        {"parent is a file", d + "/plainfile/data", std::nullopt, std::nullopt, {}},
    };
    writeText(dir / "plainfile", "x");
    for (const auto& c : cases) {
        EnvLookup env = [&c](const std::string& name) { return name == "HOME" ? c.home : name == "XDG_DATA_HOME" ? c.xdg : std::nullopt; };
        DataDir got = resolveDataDir(c.flag, env);
        if (c.expected.empty()) {
            EXPECT_FALSE(got.ok()) << c.name;
            EXPECT_FALSE(got.error.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(got.ok()) << c.name << ": " << got.error;
        EXPECT_EQ(got.path, c.expected) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(got.path.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
        EXPECT_TRUE(resolveDataDir(c.flag, env).ok()) << c.name << ": an existing folder is fine";
    }
}

TEST(DataDirFlagTest, FindsBothSpellingsAndTheLastOneWins) {
    EXPECT_EQ(findDataDirFlag({"game", "--data-dir", "/a"}), "/a");
    EXPECT_EQ(findDataDirFlag({"game", "--data-dir=/b"}), "/b");
    EXPECT_EQ(findDataDirFlag({"game", "--data-dir", "/a", "--data-dir=/b"}), "/b");
    EXPECT_EQ(findDataDirFlag({"game", "--data-dir"}), std::nullopt);  // no value follows
    EXPECT_EQ(findDataDirFlag({"game", "--headless"}), std::nullopt);
}

using FileLogTest = LocalFolderTest;

TEST_F(FileLogTest, EveryCallIsOneWholeLineEvenFromTwoThreads) {
    const fs::path file = dir / "game.log";
    {
        FileLog log(file, /*echoToStderr=*/false);
        ASSERT_TRUE(log.hasFile());
        auto writeMany = [&log](bool errors) {
            for (int i = 0; i < 300; ++i) {
                std::string text(50, errors ? 'e' : 'i');
                errors ? log.error(text) : log.info(text);
            }
        };
        std::thread other(writeMany, true);
        writeMany(false);
        other.join();
        log.info("first\nsecond");
    }
    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 601u);
    for (size_t i = 0; i < 600; ++i) {
        ASSERT_TRUE(lines[i] == "I " + std::string(50, 'i') || lines[i] == "E " + std::string(50, 'e')) << lines[i];
    }
    EXPECT_EQ(lines[600], "I first second");

    FileLog appended(file, false);
    appended.error("after restart");
    EXPECT_EQ(readLines(file).size(), 602u);
}

TEST_F(LocalFolderTest, DocumentsAreReplacedWholeAndOneThatCannotBeReadIsKeptAside) {
    RecordingLog log;
    FileDocuments docs(dir, log);
    EXPECT_FALSE(docs.load("stats")) << "none yet";
    EXPECT_TRUE(docs.save("stats", "{\"a\": 1}\n"));
    EXPECT_TRUE(docs.save("stats", "{}\n"));
    EXPECT_EQ(docs.load("stats"), "{}\n");
    EXPECT_EQ(log.errorCount(), 0u);

    fs::create_directories(dir / "other.json");  // a folder where the file should be
    EXPECT_FALSE(docs.load("other"));
    EXPECT_TRUE(log.contains("other.json cannot be read"));
    EXPECT_FALSE(keptAside(dir / "other.json").empty());
    EXPECT_TRUE(docs.save("other", "{}\n")) << "the place is free again";
}

}  // namespace
}  // namespace vt
