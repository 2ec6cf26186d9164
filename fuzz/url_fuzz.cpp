// The URL helpers: a scheme is lower case letters, digits and "+-." or nothing; the URL as the log
// shows it holds no query, fragment or user information; a file URL gives an absolute path without
// NUL, or nothing.
#include "fuzz/fuzz_support.h"
#include "platform/local/http_remote_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(vt::fuzz::textOf(data, size));
    const std::string scheme = vt::urlScheme(url);
    for (char c : scheme) VT_FUZZ_EXPECT((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
    const std::string shown = vt::urlForLog(url);
    VT_FUZZ_EXPECT(shown.find_first_of("?#") == std::string::npos);
    VT_FUZZ_EXPECT(shown.size() <= url.size());
    if (size_t start = shown.find("://"); start != std::string::npos) {
        size_t host = start + 3, end = shown.find('/', host);
        VT_FUZZ_EXPECT(shown.substr(host, end == std::string::npos ? std::string::npos : end - host).find('@') ==
                       std::string::npos);
    }
    if (std::optional<std::string> path = vt::fileUrlPath(url)) {
        VT_FUZZ_EXPECT(scheme == "file");
        VT_FUZZ_EXPECT(!path->empty() && path->front() == '/');
        VT_FUZZ_EXPECT(path->find('\0') == std::string::npos);
    }
    return 0;
}
