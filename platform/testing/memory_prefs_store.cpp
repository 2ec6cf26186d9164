#include "platform/testing/memory_prefs_store.h"

namespace vt {

void MemoryPrefsStore::setString(const std::string& key, const std::string& value) { values[key] = value; }

void MemoryPrefsStore::setInt(const std::string& key, int32_t value) { values[key] = value; }

std::string MemoryPrefsStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

int32_t MemoryPrefsStore::getInt(const std::string& key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* number = std::get_if<int32_t>(&it->second);
    return number ? *number : fallback;
}

}  // namespace vt
