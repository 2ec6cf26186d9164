#pragma once
// Remote configuration values held in memory: local defaults, and the active values a fetch installs.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/remote_config.h"

namespace vt {

class MemoryRemoteConfig final : public RemoteConfig {
public:
    // Replaces every default with the given ones.
    void setDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) override;
    std::string getString(const std::string& key) const override;

    // Replaces every active value, as activating a fetched configuration does.
    void setActive(std::map<std::string, std::string> values);

private:
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
};

}  // namespace vt
