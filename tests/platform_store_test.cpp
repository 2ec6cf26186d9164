// The stores the game keeps between runs: the encrypted stored settings and the plain preferences.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/local/atomic_file.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/local/json_prefs_store.h"
#include "platform/local/progress_journal.h"
#include "platform/testing/recording_log.h"
#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace vt {
namespace {

// A fresh folder per test, removed afterwards.
class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = scratch.path();
        settingsFile = dir / "settings.bin";
        keyFile = dir / "settings.key";
        prefsFile = dir / "prefs.json";
    }

    static mode_t modeOf(const fs::path& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 0777;
    }
    std::vector<fs::path> filesInDir() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A settings file holding level = 12, written by a store with this folder's key.
    void writeGoodSettings() {
        RecordingLog log;
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        store.setInt("level", 12);
        store.save();
        ASSERT_EQ(log.errorCount(), 0u);
    }

    TempFolder scratch;
    fs::path dir, settingsFile, keyFile, prefsFile;
};

// Writes the first half of the bytes and then fails, like a disk that fills up mid-write.
bool failHalfway(int fd, std::string_view bytes) {
    writeAllBytes(fd, bytes.substr(0, bytes.size() / 2));
    return false;
}

using EncryptedSettingsStoreTest = StoreFolder;

TEST_F(EncryptedSettingsStoreTest, SavedValuesComeBackInANewInstanceAndAFirstRunIsSilent) {
    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        EXPECT_FALSE(store.hasKey("level"));
        EXPECT_EQ(store.getInt("level"), 0);
        store.setInt("level", 7);
        store.setInt("gameplayed", INT32_MAX);
        store.setInt("dailylevel", INT32_MIN);
        EXPECT_EQ(store.getInt("level"), 7);  // seen before any save
        store.save();
    }
    EncryptedSettingsStore again(settingsFile, keyFile, log);
    EXPECT_EQ(again.getInt("level"), 7);
    EXPECT_EQ(again.getInt("gameplayed"), INT32_MAX);
    EXPECT_EQ(again.getInt("dailylevel"), INT32_MIN);
    EXPECT_TRUE(again.hasKey("dailylevel"));
    EXPECT_FALSE(again.hasKey("weeklylevel"));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(EncryptedSettingsStoreTest, ValuesSetWithoutSaveDoNotReachTheFile) {
    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        store.setInt("level", 3);
        store.save();
        store.setInt("gameplayed", 9);
    }
    EncryptedSettingsStore again(settingsFile, keyFile, log);
    EXPECT_EQ(again.getInt("level"), 3);
    EXPECT_FALSE(again.hasKey("gameplayed"));
}

TEST_F(EncryptedSettingsStoreTest, NeitherKeyNamesNorValuesNorTheKeyAppearInTheClear) {
    RecordingLog log;
    EncryptedSettingsStore store(settingsFile, keyFile, log);
    store.setInt("weeklylevel", 123456789);
    store.save();
    std::string file = readBytes(settingsFile);
    std::string key = readBytes(keyFile);
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(file.find("weeklylevel"), std::string::npos);
    EXPECT_EQ(file.find("123456789"), std::string::npos);
    EXPECT_EQ(file.find(key), std::string::npos);

    // Two saves of the same values differ: every save seals with a fresh nonce.
    store.save();
    EXPECT_NE(readBytes(settingsFile), file);
}

TEST_F(EncryptedSettingsStoreTest, KeyAndSettingsFilesAreOwnerOnlyWhateverTheUmask) {
    mode_t old = ::umask(0);  // the widest umask: nothing narrows the mode for us
    {
        RecordingLog log;
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        store.setInt("level", 1);
        store.save();
    }
    ::umask(old);
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_EQ(modeOf(settingsFile), 0600u);
}

// Damage done to a good settings file; each must be caught, reported once and set aside.
struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
};

class DamagedSettingsFile : public StoreFolder, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsFile, IsReportedOnceMovedAsideAndTheStoreStartsEmptyAndWorks) {
    writeGoodSettings();
    std::string damaged = GetParam().apply(readBytes(settingsFile));
    writeBytes(settingsFile, damaged);
    std::string key = readBytes(keyFile);

    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        ASSERT_EQ(log.errorCount(), 1u);
        std::string line = log.errors().front();
        EXPECT_NE(line.find(settingsFile.string()), std::string::npos) << line;
        EXPECT_EQ(line.find(key), std::string::npos);
        EXPECT_FALSE(store.hasKey("level"));
        EXPECT_EQ(readBytes(keptAside(settingsFile)), damaged);

        store.setInt("dailylevel", 4);
        store.save();
    }
    RecordingLog later;
    EncryptedSettingsStore again(settingsFile, keyFile, later);
    EXPECT_EQ(again.getInt("dailylevel"), 4);
    EXPECT_EQ(later.errorCount(), 0u);
}

std::string flipAt(std::string s, size_t at) {
    // A damage that misses the file would leave it intact and pass for a detected one.
    if (at >= s.size()) {
        ADD_FAILURE() << "flip at " << at << " is past the end of a " << s.size() << "-byte file";
        return s;
    }
    // replace() rather than s[at]: g++ 12 at -O2 wrongly sees an overflow in the indexed write.
    s.replace(at, 1, 1, static_cast<char>(s[at] ^ 0x01));
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    EncryptedSettingsStoreTest, DamagedSettingsFile,
    ::testing::Values(Damage{"FlippedMagic", [](std::string s) { return flipAt(std::move(s), 0); }},
                      Damage{"FlippedVersion", [](std::string s) { return flipAt(std::move(s), 4); }},
                      Damage{"FlippedNonce", [](std::string s) { return flipAt(std::move(s), 10); }},
                      Damage{"FlippedContents", [](std::string s) { return flipAt(std::move(s), 30); }},
                      Damage{"FlippedLastByte",
                             [](std::string s) {
                                 size_t last = s.size() - 1;  // before the move: argument order is unspecified
                                 return flipAt(std::move(s), last);
                             }},
                      Damage{"CutByOneByte", [](std::string s) { return s.substr(0, s.size() - 1); }},
                      Damage{"CutInsideHeader", [](std::string s) { return s.substr(0, 12); }},
                      Damage{"Empty", [](std::string) { return std::string(); }},
                      Damage{"PlainText", [](std::string) { return std::string(R"({"level": 99})"); }},
                      Damage{"ExtraBytesAppended", [](std::string s) { return s + "xx"; }},
                      Damage{"GrownPastTheSizeCap", [](std::string s) { return s + std::string(kMaxStoredFileBytes, 'x'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncryptedSettingsStoreTest, AnotherDevicesKeyIsTreatedAsAnUnreadableFile) {
    writeGoodSettings();
    fs::path otherDir = dir / "other";
    fs::create_directories(otherDir);
    {
        RecordingLog log;
        EncryptedSettingsStore other(otherDir / "s.bin", otherDir / "s.key", log);
    }
    fs::copy_file(otherDir / "s.key", keyFile, fs::copy_options::overwrite_existing);

    RecordingLog log;
    EncryptedSettingsStore store(settingsFile, keyFile, log);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_FALSE(store.hasKey("level"));
    EXPECT_FALSE(keptAside(settingsFile).empty());
}

TEST_F(EncryptedSettingsStoreTest, ALostKeyFileGivesANewKeyAndKeepsTheOldSettingsAside) {
    writeGoodSettings();
    std::string oldKey = readBytes(keyFile);
    std::string oldSettings = readBytes(settingsFile);
    fs::remove(keyFile);

    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        EXPECT_EQ(log.errorCount(), 1u);
        EXPECT_FALSE(store.hasKey("level"));
        EXPECT_EQ(readBytes(keptAside(settingsFile)), oldSettings);
        store.setInt("level", 2);
        store.save();
    }
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_NE(readBytes(keyFile), oldKey);
    EncryptedSettingsStore again(settingsFile, keyFile, log);
    EXPECT_EQ(again.getInt("level"), 2);
    EXPECT_EQ(log.errorCount(), 1u);
}

TEST_F(EncryptedSettingsStoreTest, AMalformedKeyFileIsSetAsideAndReplacedByAPrivateNewKey) {
    writeGoodSettings();
    writeBytes(keyFile, "short");

    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log);
        EXPECT_EQ(log.errorCount(), 2u);  // the key file, then the settings it can no longer open
        EXPECT_EQ(readBytes(keptAside(keyFile)), "short");
        EXPECT_FALSE(keptAside(settingsFile).empty());
        EXPECT_EQ(readBytes(keyFile).size(), 32u);
        EXPECT_EQ(modeOf(keyFile), 0600u);
        store.setInt("level", 1);
        store.save();
    }
    RecordingLog later;
    EncryptedSettingsStore again(settingsFile, keyFile, later);
    EXPECT_EQ(again.getInt("level"), 1);
    EXPECT_EQ(later.errorCount(), 0u);
}

TEST_F(EncryptedSettingsStoreTest, AFailedSaveLeavesTheOldFileWholeAndKeepsTheValuesInMemory) {
    writeGoodSettings();
    std::string before = readBytes(settingsFile);

    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log, failHalfway);
        store.setInt("level", 13);
        store.save();
        EXPECT_EQ(log.errorCount(), 1u);
        EXPECT_EQ(store.getInt("level"), 13);
    }
    EXPECT_EQ(readBytes(settingsFile), before);
    EXPECT_EQ(filesInDir(), (std::vector<fs::path>{"settings.bin", "settings.key"}));  // no temporary left

    RecordingLog later;
    EncryptedSettingsStore again(settingsFile, keyFile, later);
    EXPECT_EQ(again.getInt("level"), 12);
    EXPECT_EQ(later.errorCount(), 0u);
}

// A disk that is full for a while, then has room again.
struct FlakyDisk {
    bool full = true;
    int writes = 0;
    WriteBytes writer() {
        return [this](int fd, std::string_view bytes) {
            ++writes;
            if (!full) return writeAllBytes(fd, bytes);
            errno = ENOSPC;
            return false;
        };
    }
};

TEST_F(EncryptedSettingsStoreTest, AFailedSaveIsTriedAgainAtTheNextChangeAndTellsWhy) {
    writeGoodSettings();
    FlakyDisk disk;
    RecordingLog log;
    EncryptedSettingsStore store(settingsFile, keyFile, log, disk.writer());
    // The web front end flushes its file system when this count grows: only whole files count.
    const uint64_t placedBefore = filesPutInPlace();
    store.setInt("level", 13);
    store.save();
    EXPECT_EQ(store.saveTrouble().failures, 1u);
    EXPECT_EQ(store.saveTrouble().reason, "disk full");
    EXPECT_EQ(filesPutInPlace(), placedBefore);

    disk.full = false;
    store.setInt("gameplayed", 4);  // a change that is not followed by a save of its own
    EXPECT_EQ(disk.writes, 2);
    EXPECT_EQ(filesPutInPlace(), placedBefore + 1);
    EXPECT_EQ(store.saveTrouble().failures, 1u);
    EXPECT_TRUE(log.contains("saved again after an earlier failure"));
    store.setInt("gameplayed", 5);  // nothing failed any more: no save until the game asks
    EXPECT_EQ(disk.writes, 2);

    RecordingLog later;
    EncryptedSettingsStore again(settingsFile, keyFile, later);
    EXPECT_EQ(again.getInt("level"), 13);
    EXPECT_EQ(again.getInt("gameplayed"), 4);
}

TEST_F(EncryptedSettingsStoreTest, SaveIfUnsavedWritesOnlyWhatHasNotReachedTheDisk) {
    FlakyDisk disk;
    disk.full = false;
    RecordingLog log;
    {
        EncryptedSettingsStore store(settingsFile, keyFile, log, disk.writer());
        store.saveIfUnsaved();
        EXPECT_EQ(disk.writes, 0);  // nothing set: nothing written
        store.setInt("gameplayed", 1);
        store.saveIfUnsaved();
        EXPECT_EQ(disk.writes, 1);
        store.saveIfUnsaved();
        store.setInt("gameplayed", 1);  // the same value again is no change
        store.saveIfUnsaved();
        EXPECT_EQ(disk.writes, 1);

        disk.full = true;
        store.setInt("level", 2);
        store.save();
        disk.full = false;
        store.saveIfUnsaved();  // at exit: the failed save gets its last chance
        EXPECT_EQ(disk.writes, 3);
    }
    RecordingLog later;
    EncryptedSettingsStore again(settingsFile, keyFile, later);
    EXPECT_EQ(again.getInt("gameplayed"), 1);
    EXPECT_EQ(again.getInt("level"), 2);
}

TEST_F(EncryptedSettingsStoreTest, AnUnwritableFolderIsLoggedAndTheValuesStay) {
    RecordingLog log;
    EncryptedSettingsStore store(dir / "missing" / "settings.bin", keyFile, log);
    EXPECT_EQ(log.errorCount(), 0u);
    store.setInt("level", 5);
    store.save();
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_EQ(store.getInt("level"), 5);
}

using JsonPrefsStoreTest = StoreFolder;

TEST_F(JsonPrefsStoreTest, ValuesAreWrittenAtOnceAndReadBackByKind) {
    RecordingLog log;
    {
        JsonPrefsStore prefs(prefsFile, log);
        EXPECT_EQ(prefs.getInt("MutePreference", -1), -1);
        EXPECT_EQ(prefs.getString("APPRATED", "no"), "no");
        prefs.setString("APPRATED", "true");
        prefs.setInt("MutePreference", 1);
    }  // no save call: every set is written
    JsonPrefsStore again(prefsFile, log);
    EXPECT_EQ(again.getString("APPRATED"), "true");
    EXPECT_EQ(again.getInt("MutePreference", -1), 1);
    // A value of the other kind reads as the fallback.
    EXPECT_EQ(again.getInt("APPRATED", 42), 42);
    EXPECT_EQ(again.getString("MutePreference", "fallback"), "fallback");
    EXPECT_TRUE(log.lines().empty());
}

class DamagedPrefsFile : public StoreFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedPrefsFile, IsReportedOnceMovedAsideAndTheStoreStartsEmpty) {
    writeBytes(prefsFile, GetParam());
    RecordingLog log;
    JsonPrefsStore prefs(prefsFile, log);
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.errors().front().find(prefsFile.string()), std::string::npos);
    EXPECT_EQ(readBytes(keptAside(prefsFile)), GetParam());
    EXPECT_EQ(prefs.getInt("MutePreference", -1), -1);

    prefs.setInt("MutePreference", 1);
    RecordingLog later;
    JsonPrefsStore again(prefsFile, later);
    EXPECT_EQ(again.getInt("MutePreference", -1), 1);
    EXPECT_EQ(later.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(JsonPrefsStoreTest, DamagedPrefsFile,
                         ::testing::Values("", "not json", "{\"MutePreference\": 1", "[1, 2]", "\"text\""));

TEST_F(JsonPrefsStoreTest, EntriesOfAnotherKindAreDroppedWithOneLineAndTheRestKept) {
    writeBytes(prefsFile, R"({"APPRATED": "true", "volume": 0.5, "MutePreference": 1, "nested": {}})");
    RecordingLog log;
    JsonPrefsStore prefs(prefsFile, log);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_EQ(prefs.getString("APPRATED"), "true");
    EXPECT_EQ(prefs.getInt("MutePreference", -1), 1);
}

TEST_F(JsonPrefsStoreTest, AFailedWriteLeavesTheOldFileAndKeepsTheValue) {
    RecordingLog log;
    { JsonPrefsStore(prefsFile, log).setInt("MutePreference", -1); }
    std::string before = readBytes(prefsFile);
    JsonPrefsStore prefs(prefsFile, log, failHalfway);
    prefs.setInt("MutePreference", 1);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_EQ(prefs.getInt("MutePreference", -1), 1);
    EXPECT_EQ(readBytes(prefsFile), before);
    EXPECT_EQ(filesInDir(), (std::vector<fs::path>{"prefs.json"}));
}

// ---- files saved as one unit ------------------------------------------------------------------

// Two files staged together, with the k-th write of the commit failing as a kill there would cut it:
// whatever k, the next start finds both old or both new.
TEST(ProgressJournalTest, AUnitCutShortAnywhereIsWholeOldOrWholeNewAtTheNextStart) {
    for (int failAt = 1; failAt <= 4; ++failAt) {
        TempFolder scratch;
        const fs::path dir = scratch.path(), a = dir / "a.bin", b = dir / "b.json";
        writeBytes(a, "old a");
        writeBytes(b, "old b");
        RecordingLog log;
        {
            int writes = 0;
            ProgressJournal journal(dir / "progress.journal", log, [&](int fd, std::string_view bytes) {
                if (++writes == failAt) {
                    errno = EIO;
                    return false;
                }
                return writeAllBytes(fd, bytes);
            });
            std::vector<bool> ok;
            journal.stage(a, "new a", 0600, [&](const std::optional<std::string>& e) { ok.push_back(!e); });
            journal.stage(b, "new b", 0600, [&](const std::optional<std::string>& e) { ok.push_back(!e); });
            journal.commit();
            EXPECT_EQ(ok.size(), 2u) << failAt;
        }
        // The commit itself is done by the failing disk of a killed run; this one starts clean.
        ProgressJournal restart(dir / "progress.journal", log);
        const std::string seenA = readBytes(a), seenB = readBytes(b);
        EXPECT_TRUE((seenA == "old a" && seenB == "old b") || (seenA == "new a" && seenB == "new b"))
            << failAt << ": " << seenA << ", " << seenB;
        EXPECT_EQ(seenA == "new a", failAt >= 2) << "once the journal is in place the unit is decided";
        EXPECT_FALSE(fs::exists(dir / "progress.journal")) << failAt;
        if (seenA == "new a") {
            EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        }
    }
}

TEST(ProgressJournalTest, ItCommitsOnceAFrameGoesByWithoutAStageAndHoldsNoLongerThanItsLimit) {
    TempFolder scratch;
    const fs::path a = scratch.path() / "a";
    RecordingLog log;
    ProgressJournal journal(scratch.path() / "progress.journal", log);
    journal.stage(a, "1", 0600, nullptr);  // frame 1
    journal.commitWhenSettled();            // frame 2 starts
    journal.stage(a, "2", 0600, nullptr);
    journal.commitWhenSettled();            // frame 3 starts: still staging
    EXPECT_FALSE(fs::exists(a));
    journal.commitWhenSettled();            // frame 4 starts: a quiet frame went by
    EXPECT_EQ(readBytes(a), "2");
    EXPECT_FALSE(journal.pending());
    for (int frame = 1; frame < ProgressJournal::kMaxFramesHeld; ++frame) {
        journal.stage(a, std::to_string(frame), 0600, nullptr);
        journal.commitWhenSettled();
        EXPECT_TRUE(journal.pending()) << frame;
    }
    journal.stage(a, "last", 0600, nullptr);
    journal.commitWhenSettled();
    EXPECT_EQ(readBytes(a), "last") << "saves every frame are still held no longer than the limit";
}

TEST(ProgressJournalTest, AJournalThatIsNotOneIsKeptAsideAndTouchesNothing) {
    TempFolder scratch;
    const fs::path dir = scratch.path();
    writeBytes(dir / "a", "old");
    const std::string whole = journalText({{"a", 0600, "new"}});
    ASSERT_TRUE(parseJournal(whole));
    for (const std::string& bad : {whole.substr(0, whole.size() - 2), whole.substr(0, 40) + "x" + whole.substr(41),
                                   std::string("not a journal"), journalText({{"../a", 0600, "new"}})}) {
        writeBytes(dir / "progress.journal", bad);
        RecordingLog log;
        ProgressJournal journal(dir / "progress.journal", log);
        EXPECT_EQ(readBytes(dir / "a"), "old");
        EXPECT_TRUE(log.contains("is damaged")) << bad;
        EXPECT_FALSE(fs::exists(dir / "progress.journal"));
    }
}

}  // namespace
}  // namespace vt
