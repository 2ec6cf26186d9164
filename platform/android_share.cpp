#include "platform/android_share.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace vt::android {

namespace {

std::string encodeSegment(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> contentUriForFile(const std::string& authority, const std::string& rootName,
                                             const std::string& rootDir, const std::string& file) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(rootDir).lexically_normal();
    fs::path f = fs::path(file).lexically_normal();
    if (!root.is_absolute() || !f.is_absolute()) return std::nullopt;
    fs::path rel = f.lexically_relative(root);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    std::string uri = "content://" + authority + "/" + encodeSegment(rootName);
    for (const fs::path& part : rel) {
        if (part.empty() || part == ".") continue;
        uri += "/" + encodeSegment(part.string());
    }
    return uri;
}

}  // namespace vt::android
