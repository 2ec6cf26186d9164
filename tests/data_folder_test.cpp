// The data folder under faults: a second process on the same folder, a crash in the middle of a write, a
// disk that fills up. What is kept there must stay whole and the player's key must never be replaced.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/local/atomic_file.h"
#include "platform/local/data_dir_lock.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/local/file_log.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/line_file.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratch.path();
    }

    TempFolder scratch;
    fs::path dir;
};

// Writes part of the bytes and then fails, like a disk that fills up in the middle of a line.
bool failAfterThree(int fd, std::string_view bytes) {
    writeAllBytes(fd, bytes.substr(0, 3));
    errno = ENOSPC;
    return false;
}

using LineFileTest = DataFolder;

TEST_F(LineFileTest, ATornLastLineIsCutAtOpenAndWholeLinesAreKept) {
    struct Case {
        std::string before, after;
    };
    const std::string longWhole = std::string(5000, 'x') + "\n";
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"one\ntwo\n", "one\ntwo\n"},
                                           {"one\ntw", "one\n"},
                                           {"no newline at all", ""},
                                           {longWhole + std::string(6000, 'y'), longWhole}}) {
        const fs::path file = dir / "lines";
        writeBytes(file, c.before);
        {
            LineFile lines(file);
            ASSERT_TRUE(lines.isOpen()) << lines.openError();
            EXPECT_EQ(lines.cutAtOpen(), c.before.size() - c.after.size());
            EXPECT_EQ(lines.append("next\n"), std::nullopt);
        }
        EXPECT_EQ(readBytes(file), c.after + "next\n") << c.before.substr(0, 20);
    }
}

TEST_F(LineFileTest, AWriteTheDiskCannotTakeLeavesNoPartOfTheLine) {
    const fs::path file = dir / "lines";
    int calls = 0;
    LineFile lines(file, [&calls](int fd, std::string_view bytes) {
        return ++calls == 2 ? failAfterThree(fd, bytes) : writeAllBytes(fd, bytes);
    });
    EXPECT_EQ(lines.append("first\n"), std::nullopt);
    std::optional<std::string> failed = lines.append("second\n");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("No space left"), std::string::npos) << *failed;
    EXPECT_EQ(lines.append("third\n"), std::nullopt);
    EXPECT_EQ(readBytes(file), "first\nthird\n");
}

TEST_F(LineFileTest, AnalyticsAfterACrashAndAFullDiskHoldOnlyWholeJsonRecords) {
    const fs::path file = dir / "analytics.jsonl";
    writeBytes(file, "{\"time\":\"x\",\"name\":\"whole\",\"params\":{}}\n{\"time\":\"2024-05-01T1");
    RecordingLog log;
    bool full = false;
    {
        JsonlAnalytics analytics(file, log, std::chrono::system_clock::now,
                                 [&full](int fd, std::string_view b) { return full ? failAfterThree(fd, b) : writeAllBytes(fd, b); });
        analytics.record("after_crash");
        full = true;
        analytics.record("lost_to_full_disk");
        analytics.record("lost_too");
        full = false;
        analytics.record("disk_has_room_again");
    }
    std::istringstream in(readBytes(file));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"whole", "after_crash", "disk_has_room_again"}));
    // One line for the cut, one for the failed records: not one per record.
    EXPECT_EQ(log.errorCount(), 2u);
}

TEST_F(LineFileTest, TheLogRotatesAtItsSizeKeepingOneOldCopy) {
    const fs::path file = dir / "game.log";
    const fs::path old = dir / "game.log.1";
    constexpr uint64_t kMax = 1000;
    {
        FileLog log(file, /*echoToStderr=*/false, kMax);
        for (int i = 0; i < 100; ++i) log.info("line " + std::to_string(i) + " " + std::string(40, '.'));
    }
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fs::file_size(file), kMax);
    EXPECT_LE(fs::file_size(old), kMax);
    EXPECT_FALSE(fs::exists(dir / "game.log.2"));
    std::istringstream newest(readBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(newest, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "I line 99 " + std::string(40, '.'));
    // The old copy ends where the new file begins: no line is lost at the turn.
    std::string oldText = readBytes(old);
    std::string lastOld = oldText.substr(oldText.rfind('\n', oldText.size() - 2) + 1);
    int lastOldIndex = std::stoi(lastOld.substr(7));
    EXPECT_EQ(lines.front(), "I line " + std::to_string(lastOldIndex + 1) + " " + std::string(40, '.'));
}

using DataDirLockTest = DataFolder;

TEST_F(DataDirLockTest, OneHolderAtATimeAndTheSecondIsToldWhy) {
    {
        DataDirLock first(dir);
        ASSERT_TRUE(first.locked()) << first.error();
        DataDirLock second(dir);
        EXPECT_EQ(second.state(), DataDirLock::State::heldElsewhere);
        EXPECT_NE(second.error().find("already running with the data folder " + dir.string()), std::string::npos);

        // Another process sees the same: flock belongs to the open folder, not to a thread.
        pid_t child = ::fork();
        if (child == 0) _exit(DataDirLock(dir).state() == DataDirLock::State::heldElsewhere ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(DataDirLock(dir).locked());
    EXPECT_EQ(DataDirLock(dir / "missing").state(), DataDirLock::State::failed);
}

using StaleTemporariesTest = DataFolder;

TEST_F(StaleTemporariesTest, OnlyFilesNamedLikeAnInterruptedWriteAreRemoved) {
    const std::vector<std::string> stale = {"settings.bin.tmp-0123456789abcdef", "prefs.json.tmp-FEDCBA9876543210"};
    const std::vector<std::string> kept = {"settings.bin", "notes.tmp-0123", "settings.bin.tmp-0123456789abcdeg",
                                           ".tmp-0123456789abcdef", "level.tmp-0123456789abcdef0"};
    for (const auto& name : stale) writeBytes(dir / name, "x");
    for (const auto& name : kept) writeBytes(dir / name, "x");
    fs::create_directory(dir / "shots.tmp-0123456789abcdef");
    EXPECT_EQ(removeStaleTemporaries(dir), 2);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "shots.tmp-0123456789abcdef"));
}

using KeyRaceTest = DataFolder;

// Two first runs at the same moment each make a key; a key written over the other would leave one
// process's saves sealed with a key that no longer exists.
TEST_F(KeyRaceTest, TwoFirstRunsAtOnceEndWithOneKeyBothCanUse) {
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path folder = dir / std::to_string(round);
        fs::create_directory(folder);
        const fs::path settings = folder / "settings.bin", keyFile = folder / "settings.key";
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t child = ::fork();
        if (child == 0) {
            char c;
            ::close(go[1]);
            if (::read(go[0], &c, 1) != 0) _exit(2);
            RecordingLog log;
            // Its own settings file, the shared key.
            EncryptedSettingsStore shared(folder / "child.bin", keyFile, log);
            shared.setInt("level", 7);
            shared.save();
            _exit(log.errorCount() == 0 ? 0 : 1);
        }
        ::close(go[0]);
        ::close(go[1]);  // both start together
        RecordingLog log;
        EncryptedSettingsStore mine(settings, keyFile, log);
        mine.setInt("level", 3);
        mine.save();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;

        RecordingLog later;
        EncryptedSettingsStore reopenedMine(settings, keyFile, later);
        EncryptedSettingsStore reopenedChild(folder / "child.bin", keyFile, later);
        EXPECT_EQ(reopenedMine.getInt("level"), 3) << "round " << round;
        EXPECT_EQ(reopenedChild.getInt("level"), 7) << "round " << round;
        ASSERT_EQ(later.errorCount(), 0u) << "round " << round;
    }
}

}  // namespace
}  // namespace vt
