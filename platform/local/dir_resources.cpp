#include "platform/local/dir_resources.h"

#include <algorithm>
#include <system_error>

#include "platform/local/atomic_file.h"
#include "platform/natural_order.h"

namespace vt {

namespace {

// A shipped text is small; anything larger (or not a regular file) is not one of ours.
constexpr size_t kMaxTextBytes = size_t{1024} * 1024;

std::optional<std::string> readRegularFile(const std::filesystem::path& file) {
    std::string error;
    return readWholeFile(file, error, kMaxTextBytes);
}

}  // namespace

DirResources::DirResources(std::filesystem::path root) : rootDir(std::move(root)) {}

std::optional<std::filesystem::path> DirResources::resolve(const std::string& relative) const {
    // Checked on the words of the path, not on the disk: the paths come from game code, and a text that
    // is not there is simply missing.
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return std::nullopt;
    std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    return rootDir / rel;
}

std::optional<std::string> DirResources::load(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto file = resolve(path);
    if (!file) return std::nullopt;
    std::filesystem::path withExtension = *file;
    withExtension += ".txt";
    if (auto text = readRegularFile(withExtension)) return text;
    return readRegularFile(*file);
}

std::vector<NamedText> DirResources::list(const std::string& folder) {
    std::vector<NamedText> texts;
    auto dir = resolve(folder);
    if (!dir) return texts;
    std::error_code ec;
    std::filesystem::directory_iterator it(*dir, ec);
    if (ec) return texts;
    // The error_code form of the walk: a folder that vanishes or a bad entry ends the list, never throws.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& file = it->path();
        if (file.extension() != ".txt") continue;
        auto text = readRegularFile(file);
        if (!text) continue;
        texts.push_back({file.stem().string(), std::move(*text)});
    }
    std::sort(texts.begin(), texts.end(),
              [](const NamedText& a, const NamedText& b) { return naturalLess(a.name, b.name); });
    return texts;
}

}  // namespace vt
