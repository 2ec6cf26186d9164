#include "platform/local/text_pack.h"

#include <algorithm>

#include "platform/local/atomic_file.h"
#include "platform/natural_order.h"

namespace vt {

namespace {

constexpr size_t kMaxPackBytes = size_t{64} * 1024 * 1024;
constexpr std::string_view kExtension = ".txt";

bool endsWithExtension(const std::string& name) {
    return name.size() > kExtension.size() && name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

}  // namespace

bool PackedResources::read(const std::filesystem::path& pack, std::string& error) {
    texts_.clear();
    std::string why;
    std::optional<std::string> text = readWholeFile(pack, why, kMaxPackBytes);
    if (!text) {
        error = pack.string() + " cannot be read" + (why.empty() ? std::string(": it is missing") : " (" + why + ")");
        return false;
    }
    const std::string& t = *text;
    auto bad = [&](const std::string& what) {
        error = "entry " + std::to_string(texts_.size() + 1) + " of " + pack.string() + " " + what;
        return false;
    };
    for (size_t at = 0; at < t.size();) {
        size_t end = t.find('\n', at);
        if (end == std::string::npos) return bad("has no header line");
        std::string header = t.substr(at, end - at);
        size_t space = header.rfind(' ');
        if (space == std::string::npos || space == 0 || space + 1 == header.size())
            return bad("has a header that is not \"NAME SIZE\"");
        std::string name = header.substr(0, space), digits = header.substr(space + 1);
        if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
            return bad("names \"" + name + "\", which is not a plain file name");
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return bad("(" + name + ") has a size that is not a number of bytes");
        size_t size = std::stoul(digits);
        if (size > t.size() - (end + 1)) return bad("(" + name + ") is cut short: the pack ends before its text does");
        if (texts_.count(name)) return bad("(" + name + ") repeats a name");
        texts_.emplace(name, t.substr(end + 1, size));
        at = end + 1 + size;
    }
    return true;
}

std::optional<std::string> PackedResources::load(const std::string& path) {
    if (texts_.empty() || path.rfind(folder_ + "/", 0) != 0) return files_.load(path);
    std::string name = path.substr(folder_.size() + 1);
    for (const std::string& candidate : {name + std::string(kExtension), name})
        if (auto it = texts_.find(candidate); it != texts_.end()) return it->second;
    return std::nullopt;
}

std::vector<NamedText> PackedResources::list(const std::string& folder) {
    if (texts_.empty() || folder != folder_) return files_.list(folder);
    std::vector<NamedText> out;
    for (const auto& [name, text] : texts_)
        if (endsWithExtension(name)) out.push_back({name.substr(0, name.size() - kExtension.size()), text});
    std::sort(out.begin(), out.end(), [](const NamedText& a, const NamedText& b) { return naturalLess(a.name, b.name); });
    return out;
}

}  // namespace vt
