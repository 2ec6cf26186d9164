#include "app/level_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace vt {

namespace {

struct ReadResult {
    std::string text;
    std::string fault;
};

// Opens without blocking (a pipe or a device that slipped in between the listing and the open is
// refused by the check on the open descriptor) and reads at most one byte past the size limit.
ReadResult readLevelFile(const std::filesystem::path& path) {
    ReadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.fault = "cannot open: " + std::string(std::strerror(errno));
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.fault = "not a regular file";
        return r;
    }
    std::array<char, 4096> buffer{};
    while (r.text.size() <= kMaxLevelFileBytes) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.fault = "cannot read: " + std::string(std::strerror(errno));
            break;
        }
        if (n == 0) break;
        r.text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (r.fault.empty() && r.text.size() > kMaxLevelFileBytes)
        r.fault = "larger than " + std::to_string(kMaxLevelFileBytes) + " bytes, not a level";
    return r;
}

}  // namespace

FolderReport checkLevelFolder(const std::filesystem::path& folder, const PieceSet& pieces) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        FolderReport failed;
        failed.error = "cannot read " + folder.string() + ": " + ec.message();
        return failed;
    }
    std::vector<LevelFileEntry> entries;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            FolderReport failed;
            failed.error = "cannot read " + folder.string() + ": " + ec.message();
            return failed;
        }
        LevelFileEntry entry;
        entry.fileName = it->path().filename().string();
        std::error_code statError;
        entry.regular = it->is_regular_file(statError);  // follows a link to where it leads
        if (entry.regular && levelFileIsRead(entry.fileName)) {
            ReadResult read = readLevelFile(it->path());
            entry.text = std::move(read.text);
            entry.readFault = std::move(read.fault);
        }
        entries.push_back(std::move(entry));
    }
    return checkLevelFiles(entries, pieces);
}

}  // namespace vt
