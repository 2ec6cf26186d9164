#pragma once
// Opens web addresses on a Linux desktop with xdg-open. The address is the program's one argument,
// passed through posix_spawnp: no shell ever sees it, so spaces, quotes, ';' or '$(...)' in it stay
// plain characters of the address.
// The player is told in a notice, with the address: that it is opening, and, when the handler cannot
// be started or ends in failure (no browser on the machine), to open the address themselves.
#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>

#include "common/log.h"
#include "platform/url_opener.h"

namespace vt {

class NoticeBoard;

class XdgUrlOpener final : public UrlOpener {
public:
    explicit XdgUrlOpener(Log& log, NoticeBoard* notices = nullptr, std::string program = "xdg-open");
    // Later endings of handlers still running are neither logged nor shown.
    ~XdgUrlOpener() override;

    bool open(const std::string& url) override;

    static constexpr double kNoBrowserSeconds = 8.0;  // time to read the address

private:
    // What a handler's waiting thread may still reach; cleared when the opener goes.
    struct Reach {
        std::mutex mutex;
        Log* log = nullptr;
        NoticeBoard* notices = nullptr;
    };
    void tellNoBrowser(const std::string& url) const;

    Log& log_;
    NoticeBoard* notices_;
    std::string program_;
    std::shared_ptr<Reach> reach_;
};

}  // namespace vt
