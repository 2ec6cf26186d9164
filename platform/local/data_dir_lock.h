#pragma once
// One writer per data folder: the game holds an exclusive lock (flock) on the folder itself for the
// whole session, so a second instance started on the same folder cannot overwrite the first one's
// progress or key. The lock goes with the process: a crash or a kill releases it.
#include <filesystem>
#include <string>

namespace vt {

class DataDirLock {
public:
    enum class State { locked, heldElsewhere, failed };

    // Tries once, without waiting.
    explicit DataDirLock(const std::filesystem::path& folder);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return current; }
    bool locked() const { return current == State::locked; }
    // Why the lock could not be taken; empty when it is held.
    const std::string& error() const { return why; }

private:
    int fd = -1;
    State current = State::failed;
    std::string why;
};

}  // namespace vt
