#include "platform/local/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

DataDirLock::DataDirLock(const std::filesystem::path& folder) {
    // The folder, not a file in it: nothing to create, nothing left behind, and no name to race on.
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the data folder " + folder.string() + ": " + std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        current = State::locked;
        return;
    }
    if (errno == EWOULDBLOCK) {
        current = State::heldElsewhere;
        why = "the game is already running with the data folder " + folder.string();
    } else {
        why = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
    }
    ::close(fd);
    fd = -1;
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) ::close(fd);
}

}  // namespace vt
