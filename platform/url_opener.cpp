#include "platform/url_opener.h"

#include <cctype>

namespace vt {

bool isWebUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view rest = url.substr(colon + 3);
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find(' ') == std::string_view::npos;
}

}  // namespace vt
