#pragma once
// Shipped texts read from a data folder: "Levels/level0" is <root>/Levels/level0.txt.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace vt {

class DirResources final : public Resources {
public:
    explicit DirResources(std::filesystem::path root);

    // Tries "<path>.txt", then the bare name. A path that would leave the root (an absolute path, a ".."
    // part) gives nothing.
    std::optional<std::string> load(const std::string& path) override;
    // Every ".txt" file directly inside folder, named without the extension, in natural order
    // (level2 before level10). A missing folder or one outside the root gives an empty list.
    std::vector<NamedText> list(const std::string& folder) override;

    const std::filesystem::path& root() const { return rootDir; }

private:
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;

    std::filesystem::path rootDir;
};

}  // namespace vt
