#pragma once
// The stored settings: integer values under text keys, kept in one file encrypted with a random key of
// this device (XChaCha20-Poly1305). The key lives in its own file, mode 0600, and is never logged.
//
// File layout: "VTSS", a format version byte, a 24-byte nonce, then the sealed JSON object of all
// values. Magic and version are authenticated with the contents, so no part can be changed unnoticed.
// A file that does not open with this device's key (corrupt, cut short, tampered, or the key is gone) is
// reported in one log line, moved aside as "<name>.corrupt", and the store starts from empty.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/local/atomic_file.h"
#include "platform/local/progress_journal.h"
#include "common/log.h"
#include "platform/settings_store.h"

namespace vt {

class EncryptedSettingsStore final : public SettingsStore {
public:
    // Reads file with the key in keyFile, creating the key when there is none. writer replaces the byte
    // writer of save(), so a test can make a save fail part-way.
    EncryptedSettingsStore(std::filesystem::path file, std::filesystem::path keyFile, Log& log,
                           WriteBytes writer = writeAllBytes);
    ~EncryptedSettingsStore() override;
    EncryptedSettingsStore(const EncryptedSettingsStore&) = delete;
    EncryptedSettingsStore& operator=(const EncryptedSettingsStore&) = delete;

    bool hasKey(const std::string& key) const override;
    int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, int32_t value) override;
    void save() override;
    void saveIfUnsaved() override;
    SaveTrouble saveTrouble() const override { return trouble; }
    // From now on a save is staged in journal and lands with the files staged beside it (see
    // progress_journal.h); saveIfUnsaved commits at once. Null: each save writes the file itself.
    void setJournal(ProgressJournal* journal) { journal_ = journal; }

private:
    void saved(const std::optional<std::string>& error);
    void loadOrCreateKey();
    void loadValues();
    void discardUnreadable(const std::string& why);
    void noteFailure(std::string reason);

    std::filesystem::path file;
    std::filesystem::path keyFile;
    Log& log;
    WriteBytes writer;
    std::map<std::string, int32_t> values;
    std::array<unsigned char, 32> key{};  // the cipher's key size; checked where the cipher is used
    bool hasUsableKey = false;
    bool unsaved = false;     // a value changed since the last save that reached the device
    bool lastSaveFailed = false;
    SaveTrouble trouble;
    ProgressJournal* journal_ = nullptr;
};

}  // namespace vt
