/*
 * Points file descriptor 2 itself at an unlinked temporary file, so that output which bypasses the
 * stdio stream is caught too. The constructor keeps a duplicate of the real descriptor; finish()
 * puts it back and splits the file into lines. A non-negative saved_ marks a running capture,
 * which makes a second finish(), such as the destructor's, return nothing.
 */
#include "desktop/stderr_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vt {

StderrCapture::StderrCapture(bool enabled) {
    if (!enabled) return;
    // Text buffered before the capture must still reach the real stderr.
    std::fflush(stderr);
    char name[] = "/tmp/voxtangle-stderr-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) return;
    ::unlink(name);  // nothing is left behind, whatever happens next
    int saved = ::dup(STDERR_FILENO);
    if (saved < 0 || ::dup2(fd, STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        ::close(fd);
        return;
    }
    saved_ = saved;
    sink_ = fd;
}

StderrCapture::~StderrCapture() { finish(); }

std::vector<std::string> StderrCapture::finish() {
    std::vector<std::string> lines;
    if (saved_ < 0) return lines;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;

    std::string text;
    char buf[4096];
    // The redirected stderr shares its file offset with sink_, so after the writes it stands at
    // the end; without the rewind nothing would be read.
    if (::lseek(sink_, 0, SEEK_SET) == 0) {
        // A few kilobytes at most in practice; the cap keeps a chatty driver from filling the log.
        for (ssize_t n; text.size() < std::size_t{64} * 1024 && (n = ::read(sink_, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
    }
    ::close(sink_);
    sink_ = -1;

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Blank lines are dropped and a last line without a line end is kept: "a\n\nb" gives "a"
        // and "b".
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace vt
