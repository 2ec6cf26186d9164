#include "platform/testing/memory_settings_store.h"

namespace vt {

void MemorySettingsStore::preload(std::map<std::string, int32_t> stored) {
    current = stored;
    saved = std::move(stored);
}

bool MemorySettingsStore::hasKey(const std::string& key) const { return current.count(key) != 0; }

int32_t MemorySettingsStore::getInt(const std::string& key) const {
    auto it = current.find(key);
    return it == current.end() ? 0 : it->second;
}

void MemorySettingsStore::setInt(const std::string& key, int32_t value) {
    current[key] = value;
    written.emplace_back(key, value);
}

void MemorySettingsStore::save() {
    ++saves;
    if (!failWith.empty()) {
        ++trouble.failures;
        trouble.reason = failWith;
        return;
    }
    saved = current;
}

void MemorySettingsStore::saveIfUnsaved() {
    if (current != saved) save();
}

}  // namespace vt
