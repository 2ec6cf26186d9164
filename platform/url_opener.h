#pragma once
// Opens a web address with the system's handler (the browser). Only http and https addresses are
// handed on: anything else (file:, javascript:, a bare path, a command-line option) could make the
// handler open a local file or run something, so it is refused.
#include <string>
#include <string_view>

namespace vt {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed on (already logged).
    virtual bool open(const std::string& url) = 0;
};

// An http:// or https:// address (scheme in any case) with a host, and no control characters.
bool isWebUrl(std::string_view url);

}  // namespace vt
