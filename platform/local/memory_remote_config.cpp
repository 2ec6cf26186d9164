#include "platform/local/memory_remote_config.h"

namespace vt {

void MemoryRemoteConfig::setDefaults(const std::vector<std::pair<std::string, std::string>>& given) {
    defaults.clear();
    for (const auto& [key, value] : given) defaults[key] = value;
}

std::string MemoryRemoteConfig::getString(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}

void MemoryRemoteConfig::setActive(std::map<std::string, std::string> values) { active = std::move(values); }

}  // namespace vt
