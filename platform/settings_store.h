#pragma once
// The stored settings: the player's progress, kept encrypted on the device.
#include <cstdint>
#include <string>

namespace vt {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    // The stored value, or 0 when the key is absent (or holds no integer).
    virtual int32_t getInt(const std::string& key) const = 0;
    // Later reads in the same run see the value at once; it reaches the device at save().
    virtual void setInt(const std::string& key, int32_t value) = 0;
    // Writes every pending value. A failure is logged by the store; the values stay in memory, and the
    // store tries again at the next setInt and at saveIfUnsaved().
    virtual void save() = 0;
    // Saves when a value set since the last good save has not reached the device (set without a save,
    // or a save that failed). For the moments the application may end: quit, window close, background.
    virtual void saveIfUnsaved() {}

    // Saves that failed in this run, and why the last one did, in a few words for the player
    // ("disk full"); the game shows it.
    struct SaveTrouble {
        uint64_t failures = 0;
        std::string reason;
    };
    virtual SaveTrouble saveTrouble() const { return {}; }
};

// The plain (unencrypted) preference store.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = {}) const = 0;
    virtual int32_t getInt(const std::string& key, int32_t fallback) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
};

}  // namespace vt
