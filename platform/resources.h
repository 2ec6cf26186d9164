#pragma once
// Texts shipped with the game (levels, piece set, defaults), addressed by a path such as "Levels/level0".
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct NamedText {
    std::string name;  // file name without extension, e.g. "level0"
    std::string text;
};

class Resources {
public:
    virtual ~Resources() = default;
    // The text at path (no extension), or nothing when there is none. Never throws for a missing text.
    virtual std::optional<std::string> load(const std::string& path) = 0;
    // Every text directly inside folder, with its name, in a stable order.
    virtual std::vector<NamedText> list(const std::string& folder) = 0;
};

}  // namespace vt
