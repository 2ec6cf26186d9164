#pragma once
// Opens web addresses on a Linux desktop with xdg-open. The address is the program's one argument,
// passed through posix_spawnp: no shell ever sees it, so spaces, quotes, ';' or '$(...)' in it stay
// plain characters of the address.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/url_opener.h"

namespace vt {

class XdgUrlOpener final : public UrlOpener {
public:
    explicit XdgUrlOpener(Log& log, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}
    ~XdgUrlOpener() override;

    bool open(const std::string& url) override;

private:
    void reap();  // collects the handlers that have ended, without waiting

    Log& log_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace vt
