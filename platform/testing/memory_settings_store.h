#pragma once
// Stored settings in memory that remember every write and every save, for tests of what the game keeps.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"

namespace vt {

class MemorySettingsStore final : public SettingsStore {
public:
    // Starts as if values had been saved in an earlier run.
    void preload(std::map<std::string, int32_t> stored);

    bool hasKey(const std::string& key) const override;
    int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, int32_t value) override;
    void save() override;
    // Saves when the values differ from the saved ones, as the real store does at exit.
    void saveIfUnsaved() override;
    SaveTrouble saveTrouble() const override { return trouble; }

    // From now on every save fails with reason (like a full disk), until failSaves({}) is called.
    void failSaves(std::string reason) { failWith = std::move(reason); }

    const std::map<std::string, int32_t>& values() const { return current; }
    // What a restart would see: the values as of the last save (or the preload).
    const std::map<std::string, int32_t>& savedValues() const { return saved; }
    // Every setInt, in order.
    const std::vector<std::pair<std::string, int32_t>>& writes() const { return written; }
    int saveCount() const { return saves; }

private:
    std::map<std::string, int32_t> current;
    std::map<std::string, int32_t> saved;
    std::vector<std::pair<std::string, int32_t>> written;
    int saves = 0;
    std::string failWith;
    SaveTrouble trouble;
};

}  // namespace vt
