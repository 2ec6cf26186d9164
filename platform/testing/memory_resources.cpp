#include "platform/testing/memory_resources.h"

#include <algorithm>

#include "platform/natural_order.h"

namespace vt {

void MemoryResources::set(const std::string& path, std::string text) { texts[path] = std::move(text); }

void MemoryResources::remove(const std::string& path) { texts.erase(path); }

std::optional<std::string> MemoryResources::load(const std::string& path) {
    loaded.push_back(path);
    auto it = texts.find(path);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

std::vector<NamedText> MemoryResources::list(const std::string& folder) {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<NamedText> out;
    for (const auto& [path, text] : texts) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        std::string name = path.substr(prefix.size());
        if (name.find('/') != std::string::npos) continue;
        out.push_back({name, text});
    }
    std::sort(out.begin(), out.end(), [](const NamedText& a, const NamedText& b) { return naturalLess(a.name, b.name); });
    return out;
}

}  // namespace vt
