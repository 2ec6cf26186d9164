#include "platform/local/shipped_data.h"

#include <system_error>

namespace vt {

namespace {

bool holdsShippedData(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir / "Levels", ec) && std::filesystem::is_regular_file(dir / "pieces.txt", ec);
}

}  // namespace

std::string ShippedData::error() const {
    std::string text = "no shipped data (Levels/ and pieces.txt) in ";
    for (size_t i = 0; i < tried.size(); ++i) {
        if (i > 0) text += i + 1 == tried.size() ? " or " : ", ";
        text += tried[i].string();
    }
    if (tried.empty()) text += "any folder";
    return text;
}

ShippedData findShippedData(const std::filesystem::path& exe, const EnvLookup& env,
                            const std::filesystem::path& harnessData) {
    ShippedData found;
    std::vector<std::filesystem::path> candidates;
    if (!exe.empty()) candidates.push_back((exe.parent_path() / ".." / "share" / "voxtangle").lexically_normal());
    if (auto dir = env("VOXTANGLE_DATA"); dir && !dir->empty()) candidates.emplace_back(*dir);
    if (!exe.empty()) {
        std::error_code ec;
        const auto link = (exe.parent_path() / ".." / kBuildTreeDataLink).lexically_normal();
        if (std::filesystem::is_symlink(link, ec)) {
            const auto target = std::filesystem::canonical(link, ec);
            candidates.push_back(ec ? link : target);
        }
    }
    if (!harnessData.empty()) candidates.push_back(harnessData);
    for (const auto& dir : candidates) {
        found.tried.push_back(dir);
        if (holdsShippedData(dir)) {
            found.path = dir;
            break;
        }
    }
    return found;
}

std::filesystem::path currentExecutable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace vt
