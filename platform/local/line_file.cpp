#include "platform/local/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vt {

namespace {

// The length of the file up to and including its last '\n' (0 when there is none), read backwards in
// chunks so a large file costs no more than its torn tail.
std::optional<uint64_t> wholeLinesLength(int fd, uint64_t size) {
    std::vector<char> chunk(4096);
    uint64_t end = size;
    while (end > 0) {
        uint64_t start = end > chunk.size() ? end - chunk.size() : 0;
        size_t want = static_cast<size_t>(end - start);
        ssize_t got = ::pread(fd, chunk.data(), want, static_cast<off_t>(start));
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(want)) return std::nullopt;
        for (size_t k = want; k > 0; --k)
            if (chunk[k - 1] == '\n') return start + k;
        end = start;
    }
    return 0;
}

}  // namespace

LineFile::LineFile(std::filesystem::path path, WriteBytes write) : file(std::move(path)), writer(std::move(write)) {
    open();
}

LineFile::~LineFile() {
    if (fd >= 0) ::close(fd);
}

void LineFile::open() {
    error.clear();
    cut = 0;
    fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        ::close(fd);
        fd = -1;
        return;
    }
    bytes = static_cast<uint64_t>(st.st_size);
    if (bytes == 0) return;
    // The descriptor is write-only; a second, read-only one looks at the tail.
    int reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return;
    std::optional<uint64_t> whole = wholeLinesLength(reader, bytes);
    ::close(reader);
    if (whole && *whole < bytes && ::ftruncate(fd, static_cast<off_t>(*whole)) == 0) {
        cut = bytes - *whole;
        bytes = *whole;
    }
}

std::optional<std::string> LineFile::append(std::string_view line) {
    if (fd < 0) return error;
    errno = 0;
    bool ok;
    if (writer) {
        ok = writer(fd, line);
    } else {
        ssize_t n;
        do {
            n = ::write(fd, line.data(), line.size());
        } while (n < 0 && errno == EINTR);
        ok = n == static_cast<ssize_t>(line.size());
        if (n >= 0 && !ok && errno == 0) errno = ENOSPC;  // a short write: the disk took only part of it
    }
    if (ok) {
        bytes += line.size();
        return std::nullopt;
    }
    std::string why = std::string("cannot write ") + file.string() + ": " + std::strerror(errno ? errno : EIO);
    // Whatever part of the line did land is taken back: the next line must not be glued onto it.
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) bytes = static_cast<uint64_t>(st.st_size);
    }
    return why;
}

bool LineFile::rotate() {
    std::filesystem::path old = file;
    old += ".1";
    if (::rename(file.c_str(), old.c_str()) != 0) return false;
    int previous = fd;
    fd = -1;
    open();
    if (fd < 0) {
        // Keep writing to the renamed file rather than losing lines.
        fd = previous;
        return false;
    }
    if (previous >= 0) ::close(previous);
    return true;
}

}  // namespace vt
