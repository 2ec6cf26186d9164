#pragma once
// Shipped texts held in memory, for tests that give a level or a piece set of their own.
#include <map>
#include <string>

#include "platform/resources.h"

namespace vt {

class MemoryResources final : public Resources {
public:
    // path without extension, e.g. "Levels/level0".
    void set(const std::string& path, std::string text);
    void remove(const std::string& path);

    std::optional<std::string> load(const std::string& path) override;
    // The texts directly inside folder (not in its sub-folders), in natural order, as on the desktop.
    std::vector<NamedText> list(const std::string& folder) override;

    // Every path asked for with load, in order, found or not.
    const std::vector<std::string>& loads() const { return loaded; }

private:
    std::map<std::string, std::string> texts;
    std::vector<std::string> loaded;
};

}  // namespace vt
