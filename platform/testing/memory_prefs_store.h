#pragma once
// The plain preference store in memory, for tests.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/settings_store.h"

namespace vt {

class MemoryPrefsStore final : public PrefsStore {
public:
    using Value = std::variant<std::string, int32_t>;

    void setString(const std::string& key, const std::string& value) override;
    // A value of the other kind gives the fallback, as in the desktop store.
    std::string getString(const std::string& key, const std::string& fallback = {}) const override;
    int32_t getInt(const std::string& key, int32_t fallback) const override;
    void setInt(const std::string& key, int32_t value) override;

    bool hasKey(const std::string& key) const { return values.count(key) != 0; }
    const std::map<std::string, Value>& all() const { return values; }

private:
    std::map<std::string, Value> values;
};

}  // namespace vt
