// The URL helpers of the HTTP source, apart from libcurl: the web build has them too.
#include <cctype>
#include <optional>
#include <string>

#include "platform/local/http_remote_source.h"

namespace vt {

std::string urlScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::optional<std::string> fileUrlPath(const std::string& url) {
    if (urlScheme(url) != "file" || url.compare(5, 2, "//") != 0) return std::nullopt;
    std::string rest = url.substr(7, url.find_first_of("?#") == std::string::npos ? std::string::npos
                                                                                  : url.find_first_of("?#") - 7);
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        auto hex = [&](size_t at) -> int {
            if (at >= rest.size()) return -1;
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[at])));
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        int hi = hex(i + 1), lo = hex(i + 2);
        if (hi < 0 || lo < 0) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

std::string urlForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    size_t start = shown.find("://");
    if (start == std::string::npos) return shown;
    start += 3;
    size_t end = shown.find('/', start);
    size_t at = shown.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= start) shown.erase(start, at + 1 - start);
    return shown;
}

}  // namespace vt
