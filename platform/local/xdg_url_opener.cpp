#include "platform/local/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace vt {

XdgUrlOpener::~XdgUrlOpener() { reap(); }

void XdgUrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool XdgUrlOpener::open(const std::string& url) {
    reap();
    if (!isWebUrl(url)) {
        log_.info("open URL refused, not an http or https address: " + url);
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        log_.error("cannot open " + url + ": " + program_ + ": " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    log_.info("opening " + url);
    return true;
}

}  // namespace vt
