#pragma once
// Remote configuration: values as text, with local defaults; a fetch makes fresh values available.
#include <string>
#include <utility>
#include <vector>

namespace vt {

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Reading a key without a fetched value gives its default from then on.
    virtual void setDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) = 0;
    // The active value, else the default, else empty.
    virtual std::string getString(const std::string& key) const = 0;
};

}  // namespace vt
