#include "platform/testing/recording_remote_config.h"

namespace vt {

void RecordingRemoteConfig::setDefaults(const Defaults& given) {
    defaultsSet.push_back(given);
    defaults.clear();
    for (const auto& [key, value] : given) defaults[key] = value;
}

std::string RecordingRemoteConfig::getString(const std::string& key) const {
    reads.push_back(key);
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}

}  // namespace vt
