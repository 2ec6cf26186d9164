#pragma once
// Remote configuration for tests: values a test puts in place as if fetched, and a record of the
// defaults the game set (and whether it set any at all).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/remote_config.h"

namespace vt {

class RecordingRemoteConfig final : public RemoteConfig {
public:
    using Defaults = std::vector<std::pair<std::string, std::string>>;

    void setDefaults(const Defaults& given) override;
    std::string getString(const std::string& key) const override;

    // The values a completed fetch would have activated.
    void setActive(std::map<std::string, std::string> values) { active = std::move(values); }

    // Every setDefaults call, in order.
    std::vector<Defaults> defaultsSet;
    // Every key read, in order.
    mutable std::vector<std::string> reads;

private:
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
};

}  // namespace vt
