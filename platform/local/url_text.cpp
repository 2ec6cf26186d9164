// The URL helpers of the HTTP source, apart from libcurl: the web build has them too.
#include <cctype>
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
