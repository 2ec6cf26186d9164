#include "platform/local/xdg_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/notice.h"

extern char** environ;

namespace vt {

namespace {

std::string noBrowserText(const std::string& url) { return "No browser opened. Please visit\n" + url; }

}  // namespace

XdgUrlOpener::XdgUrlOpener(Log& log, NoticeBoard* notices, std::string program)
    : log_(log), notices_(notices), program_(std::move(program)),
      reach_(std::make_shared<Reach>()) {
    reach_->log = &log;
    reach_->notices = notices;
}

XdgUrlOpener::~XdgUrlOpener() {
    std::lock_guard<std::mutex> lock(reach_->mutex);
    reach_->log = nullptr;
    reach_->notices = nullptr;
}

void XdgUrlOpener::tellNoBrowser(const std::string& url) const {
    if (notices_) notices_->post(noBrowserText(url), kNoBrowserSeconds);
}

bool XdgUrlOpener::open(const std::string& url) {
    if (!isWebUrl(url)) {
        log_.info("open URL refused, not an http or https address: " + url);
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0) {
        log_.error("cannot open " + url + ": " + program_ + ": " + std::strerror(err));
        tellNoBrowser(url);
        return false;
    }
    log_.info("opening " + url);
    if (notices_) notices_->post("Opening in your browser\n" + url);
    // xdg-open ends with a failure when no handler could show the address; the wait also reaps it.
    std::thread([reach = reach_, pid, url, program = program_] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::lock_guard<std::mutex> lock(reach->mutex);
        if (reach->log)
            reach->log->error("no browser opened " + url + ": " + program + " ended with status " +
                              std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        if (reach->notices) reach->notices->post(noBrowserText(url), kNoBrowserSeconds);
    }).detach();
    return true;
}

}  // namespace vt
