// The real game as a process that ends in every way it can: at the end of its run, stopped by a signal,
// killed (SIGKILL) at random moments around a level completion. Whatever the moment, the next start finds
// the progress of before the completion or after it, never a damaged file, and the analytics records
// stay whole. VT_KILL_TRIES sets the number of kills (bench/kill_loop.sh runs many).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "levelplay/player_stats.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/progress_journal.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vt {
namespace {

const fs::path kBin = VT_BIN_DIR;

// Starts an executable with its output thrown away; the child's id.
pid_t spawnQuiet(const std::vector<std::string>& args, const fs::path& output = "/dev/null") {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The script the level tool writes to play numbered level n from the start screen.
void writeSolveScript(int level, const fs::path& to) {
    pid_t pid = spawnQuiet({(kBin / "voxtangle-levels").string(), "solve", std::to_string(level), "--script"}, to);
    ASSERT_GT(pid, 0);
    int status = waitFor(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::vector<std::string> gameArgs(const fs::path& data, const fs::path& script, int frames) {
    return {(kBin / "voxtangle").string(), "--headless", "--data-dir", data.string(), "--script", script.string(),
            "--frames", std::to_string(frames)};
}

struct Seen {
    bool ok = false;
    int32_t level = -1;
    int solvesOfLevel1 = 0;  // in the statistics
    std::string why;
};

std::optional<std::string> readText(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    return readBytes(file);
}

// What the next start of the game would find in folder.
Seen inspect(const fs::path& folder) {
    Seen seen;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt") != std::string::npos) {
            seen.why = "a file was set aside: " + name;
            return seen;
        }
    }
    RecordingLog log;
    // As the next start does first: a save the kill cut short after it was decided is completed.
    ProgressJournal journal(folder / "progress.journal", log);
    EncryptedSettingsStore store(folder / "settings.bin", folder / "settings.key", log);
    if (log.errorCount() != 0) {
        seen.why = "the settings did not open: " + log.errors().front();
        return seen;
    }
    seen.level = store.getInt("level");
    if (std::optional<std::string> stats = readText(folder / "stats.json")) {
        TextResult<PlayerStats> parsed = PlayerStats::parse(*stats);
        if (!parsed) {
            seen.why = "stats.json does not read: " + parsed.error();
            return seen;
        }
        const LevelRecord* one = parsed->level(1);
        seen.solvesOfLevel1 = one ? one->solves : 0;
    }
    {
        RecordingLog analyticsLog;
        JsonlAnalytics reopen(folder / "analytics.jsonl", analyticsLog);  // cuts a torn last record
    }
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (!nlohmann::json::accept(line)) {
            seen.why = "an analytics line is not JSON: " + line;
            return seen;
        }
    }
    seen.ok = true;
    return seen;
}

// Up to a minute: a sanitizer build on a busy machine takes seconds to make the day's puzzles
// before its first level starts. What the tests time is what comes after the wait.
bool waitForText(const fs::path& file, const std::string& text) {
    for (int i = 0; i < 2400; ++i) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        if (s.str().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

// A level start counts "gameplayed" without a save of its own; ending the run, whether at its last frame
// or by a stop signal, saves it.
TEST(GameProcess, TheEndOfARunSavesWhatNoCompletionSaved) {
    TempFolder scratch;
    const fs::path dir = scratch.path();
    const fs::path play = dir / "play.txt";
    std::ofstream(play) << "60 widget playButton\n";

    struct Case {
        const char* how;
        int signal;  // 0: the run ends at its last frame
    };
    for (const Case& c : {Case{"last frame", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGHUP", SIGHUP}}) {
        const fs::path folder = dir / c.how, output = dir / (std::string(c.how) + ".log");
        // A stopped run is long enough never to end by itself within the test.
        pid_t pid = spawnQuiet(gameArgs(folder, play, c.signal == 0 ? 120 : 6000000), output);
        ASSERT_GT(pid, 0);
        if (c.signal != 0) {
            ASSERT_TRUE(waitForText(output, "level: 0")) << c.how;
            ::kill(pid, c.signal);
        }
        int status = waitFor(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.how << ": status " << status;
        RecordingLog log;
        EncryptedSettingsStore store(folder / "settings.bin", folder / "settings.key", log);
        EXPECT_EQ(store.getInt("gameplayed"), 1) << c.how;
        if (c.signal != 0) {
            EXPECT_TRUE(waitForText(output, "stopped by signal " + std::to_string(c.signal))) << c.how;
        }
    }
}

// A signal is heard whatever a worker is doing: reading a pipe named as the remote configuration
// (never opened for good), waiting for a server that accepts and never answers (the headless loop waits
// for that answer every frame), or writing to a games.db whose trigger would spin for ever (the file is
// set aside, and its trigger never runs). The run ends within two seconds, saying why.
TEST(GameProcess, ASignalEndsTheRunWithinTwoSecondsWhateverAWorkerIsDoing) {
    TempFolder scratch;
    const fs::path dir = scratch.path();
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Accepted by the kernel into the backlog and never answered.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config.json";

    const fs::path play = dir / "play.txt";
    std::ofstream(play) << "90 widget playButton\n";
    struct Case {
        const char* what;
        std::string url;
        bool slowTrigger;
    };
    for (const Case& c : {Case{"a pipe", "file://" + (dir / "pipe").string(), false}, Case{"a silent server", silent, false},
                          Case{"a slow trigger", "", true}}) {
        const fs::path folder = dir / c.what, output = dir / (std::string(c.what) + ".log");
        fs::create_directories(folder);
        if (c.slowTrigger) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((folder / "games.db").c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db,
                                   "CREATE TABLE event (player TEXT NOT NULL, id TEXT NOT NULL, count INTEGER NOT NULL, "
                                   "PRIMARY KEY (player, id)); CREATE TRIGGER slow BEFORE INSERT ON event BEGIN SELECT "
                                   "count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                   "SELECT x FROM c); END;",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        std::vector<std::string> args = gameArgs(folder, play, 6000000);
        if (!c.url.empty()) args.insert(args.end(), {"--remote-config", c.url});
        pid_t pid = spawnQuiet(args, output);
        ASSERT_GT(pid, 0);
        // A level starts after the fetch began (about a second in), but for a silent server, whose
        // answer the loop waits for from then on.
        if (c.url == silent) {
            ASSERT_TRUE(waitForText(output, "GameController Start()")) << c.what;
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        } else {
            ASSERT_TRUE(waitForText(output, "level: 0")) << c.what;
        }
        const auto signalled = std::chrono::steady_clock::now();
        ::kill(pid, SIGTERM);
        int status = waitFor(pid);
        const auto took = std::chrono::steady_clock::now() - signalled;
        EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
        EXPECT_TRUE(waitForText(output, "stopped by signal 15")) << c.what;
        if (c.url != silent) {
            RecordingLog log;
            EncryptedSettingsStore store(folder / "settings.bin", folder / "settings.key", log);
            EXPECT_EQ(store.getInt("gameplayed"), 1) << c.what << ": the level start is saved first";
        }
    }
    ::close(listener);
}

// The player's side of a broken remote level: it is refused when fetched, and level 0 plays from its
// shipped text to its completion.
TEST(GameProcess, ABrokenRemoteLevelLeavesTheShippedLevelPlayable) {
    TempFolder scratch;
    const fs::path dir = scratch.path();
    writeSolveScript(0, dir / "solve.txt");
    // Played two seconds later than the tool writes it, so that the fetch (a second in) comes first.
    std::ifstream in(dir / "solve.txt");
    std::ofstream late(dir / "late.txt");
    for (std::string line; std::getline(in, line);) {
        size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) {
            late << line << "\n";
            continue;
        }
        late << std::stol(line.substr(0, space)) + 120 << line.substr(space) << "\n";
    }
    late.close();
    std::ofstream(dir / "served.json") << R"({"level0": "1111111111 1111 not a level", "CRAZY": ""})";
    std::vector<std::string> args = gameArgs(dir / "data", dir / "late.txt", 1200);
    args.insert(args.end(), {"--remote-config", "file://" + (dir / "served.json").string()});
    const fs::path output = dir / "out.log";
    ASSERT_EQ(waitFor(spawnQuiet(args, output)), 0);
    EXPECT_TRUE(waitForText(output, "fetched value of \"level0\" refused (its level cannot be played"));
    Seen seen = inspect(dir / "data");
    ASSERT_TRUE(seen.ok) << seen.why;
    EXPECT_EQ(seen.level, 1) << "level 0 was completed";
}

TEST(GameProcess, AKillAtAnyMomentOfACompletionLeavesTheOldOrTheNewProgress) {
    const char* env = std::getenv("VT_KILL_TRIES");
    const int tries = env ? std::atoi(env) : 30;
    TempFolder scratch;
    const fs::path dir = scratch.path();

    // Level 0 done in an uncut run: "level" is 1, and completing level 1 makes it 2.
    writeSolveScript(0, dir / "level0.txt");
    writeSolveScript(1, dir / "level1.txt");
    const fs::path base = dir / "base";
    ASSERT_EQ(waitFor(spawnQuiet(gameArgs(base, dir / "level0.txt", 900))), 0);
    ASSERT_EQ(inspect(base).level, 1);

    // An uncut run of the completion sets the time span the kills are spread over.
    constexpr int kFrames = 600;  // the completion comes about two thirds of the way in
    const fs::path whole = dir / "whole";
    fs::copy(base, whole);
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(waitFor(spawnQuiet(gameArgs(whole, dir / "level1.txt", kFrames))), 0);
    const auto span = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(inspect(whole).level, 2) << "the script completes level 1";
    ASSERT_EQ(inspect(whole).solvesOfLevel1, 1);

    std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    int foundOld = 0, foundNew = 0;
    for (int t = 0; t < tries; ++t) {
        const fs::path folder = dir / ("try" + std::to_string(t));
        fs::copy(base, folder);
        pid_t pid = spawnQuiet(gameArgs(folder, dir / "level1.txt", kFrames));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid, SIGKILL);
        waitFor(pid);
        Seen seen = inspect(folder);
        ASSERT_TRUE(seen.ok) << "try " << t << ": " << seen.why;
        ASSERT_TRUE(seen.level == 1 || seen.level == 2) << "try " << t << ": level " << seen.level;
        // The stored progress and the statistics are one unit: level 2 unlocked and level 1's solve
        // recorded, or neither.
        ASSERT_EQ(seen.solvesOfLevel1, seen.level - 1) << "try " << t << ": level " << seen.level;
        (seen.level == 1 ? foundOld : foundNew)++;
        fs::remove_all(folder);
    }
    std::printf("kills: %d, old progress found %d times, new %d times\n", tries, foundOld, foundNew);
}

}  // namespace
}  // namespace vt
