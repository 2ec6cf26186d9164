#include "platform/local/atomic_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>

namespace vt {

namespace {

std::string describeErrno(const char* what, const std::filesystem::path& path) {
    std::string text = std::string(what) + " " + path.string();
    if (errno != 0) text += std::string(": ") + std::strerror(errno);
    return text;
}

// A name nobody else uses at the same moment, in the target's own folder so that rename stays atomic.
std::filesystem::path temporaryNameFor(const std::filesystem::path& file) {
    char suffix[17];
    uint64_t r = (static_cast<uint64_t>(randombytes_random()) << 32) | randombytes_random();
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(r));
    std::filesystem::path tmp = file;
    tmp += ".tmp-";
    tmp += suffix;
    return tmp;
}

// The rename itself lives in the folder's entry list; without this a power cut may forget it.
void syncFolder(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {

std::atomic<uint64_t> placed{0};

// Writes bytes with write into a new file tmp of the given mode and flushes it to the disk. On a
// failure after tmp was made it is removed again, and errno still tells the cause (callers tell a
// full disk from other faults by it).
std::optional<std::string> writeTemporary(const std::filesystem::path& tmp, std::string_view bytes, mode_t mode,
                                          const WriteBytes& write) {
    // O_EXCL: never write through a file or link someone else put there. The mode is applied at creation;
    // fchmod afterwards only widens it back if the umask narrowed it, never the other way.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return describeErrno("cannot create", tmp);
    ::fchmod(fd, mode);
    errno = 0;
    bool written = write(fd, bytes);
    std::optional<std::string> error;
    if (!written) {
        error = describeErrno("cannot write", tmp);
    } else if (::fsync(fd) != 0) {
        error = describeErrno("cannot flush", tmp);
    }
    if (::close(fd) != 0 && !error) error = describeErrno("cannot close", tmp);
    if (error) {
        const int why = errno;
        ::unlink(tmp.c_str());
        errno = why;
    }
    return error;
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               mode_t mode, const WriteBytes& write) {
    if (sodium_init() < 0) return "cannot write " + file.string() + ": no random source";
    std::filesystem::path tmp = temporaryNameFor(file);
    if (std::optional<std::string> error = writeTemporary(tmp, bytes, mode, write)) return error;
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string error = describeErrno("cannot replace", file);
        const int why = errno;
        ::unlink(tmp.c_str());
        errno = why;
        return error;
    }
    syncFolder(file);
    ++placed;
    return std::nullopt;
}

std::optional<std::string> createFileExclusively(const std::filesystem::path& file, std::string_view bytes,
                                                 mode_t mode, bool& alreadyExists) {
    alreadyExists = false;
    if (sodium_init() < 0) return "cannot write " + file.string() + ": no random source";
    std::filesystem::path tmp = temporaryNameFor(file);
    if (std::optional<std::string> error = writeTemporary(tmp, bytes, mode, writeAllBytes)) return error;
    std::optional<std::string> error;
    // link, unlike rename, fails when the name is taken: of two first runs, exactly one key wins.
    if (::link(tmp.c_str(), file.c_str()) != 0) {
        if (errno == EEXIST) {
            alreadyExists = true;
        } else if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            // A file system without hard links (the web build's): the name is claimed exclusively with
            // an empty file, then the written one replaces it. Of two first runs one still wins; a reader
            // in between sees an empty key, which it refuses like any damaged one.
            int claim = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (claim < 0) {
                if (errno == EEXIST)
                    alreadyExists = true;
                else
                    error = describeErrno("cannot create", file);
            } else {
                ::close(claim);
                if (::rename(tmp.c_str(), file.c_str()) != 0) {
                    error = describeErrno("cannot create", file);
                    ::unlink(file.c_str());
                }
            }
        } else {
            error = describeErrno("cannot create", file);
        }
    }
    ::unlink(tmp.c_str());
    if (!error && !alreadyExists) {
        syncFolder(file);
        ++placed;
    }
    return error;
}

uint64_t filesPutInPlace() { return placed.load(); }

int removeStaleTemporaries(const std::filesystem::path& folder) {
    auto isStale = [](const std::string& name) {
        size_t at = name.rfind(".tmp-");
        if (at == std::string::npos || at == 0 || name.size() - at != 5 + 16) return false;
        for (size_t k = at + 5; k < name.size(); ++k)
            if (!std::isxdigit(static_cast<unsigned char>(name[k]))) return false;
        return true;
    };
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !isStale(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error, size_t maxBytes) {
    error.clear();
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below like any non-file.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        error = describeErrno("cannot open", file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = file.string() + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    auto tooLarge = [&] { error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes"; };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        tooLarge();
        ::close(fd);
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: the file may grow or shrink meanwhile.
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = describeErrno("cannot read", file);
            break;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            tooLarge();
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    return text;
}

namespace {

// The order of a kept-aside name after "<name>.corrupt-": its stamp and its same-second number;
// nullopt for anything else (a copy's own "-wal", a file of the player's).
std::optional<std::pair<std::string, long>> asideOrder(const std::string& rest) {
    constexpr size_t kStamp = 16;  // YYYYMMDDTHHMMSSZ
    if (rest.size() < kStamp || rest[8] != 'T' || rest[kStamp - 1] != 'Z') return std::nullopt;
    long n = 1;
    if (rest.size() > kStamp) {
        if (rest[kStamp] != '-' || rest.size() > kStamp + 4) return std::nullopt;
        n = 0;
        for (size_t i = kStamp + 1; i < rest.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return std::nullopt;
            n = n * 10 + (rest[i] - '0');
        }
    }
    return std::pair<std::string, long>{rest.substr(0, kStamp), n};
}

}  // namespace

std::vector<std::filesystem::path> keptAsideCopies(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string legacy = file.filename().string() + ".corrupt";
    const std::string prefix = legacy + "-";
    std::vector<std::pair<std::pair<std::string, long>, std::filesystem::path>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name == legacy) {
            found.push_back({{"", 0}, entry.path()});
        } else if (name.compare(0, prefix.size(), prefix) == 0) {
            if (auto order = asideOrder(name.substr(prefix.size()))) found.push_back({*order, entry.path()});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> copies;
    for (auto& f : found) copies.push_back(std::move(f.second));
    return copies;
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::initializer_list<const char*> sidecars) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path base = file;
    base += std::string(".corrupt-") + stamp;
    // A name after every copy of the same second, so the new copy is the newest: the folder has one
    // writer (the data folder lock), so nothing takes it meanwhile.
    long n = 0;
    const std::string stampName = base.filename().string();
    for (const std::filesystem::path& copy : keptAsideCopies(file)) {
        std::string name = copy.filename().string();
        if (name.compare(0, stampName.size(), stampName) != 0) continue;
        n = std::max(n, name.size() == stampName.size() ? 1L : std::strtol(name.c_str() + stampName.size() + 1, nullptr, 10));
    }
    if (n >= 999) return {};
    std::filesystem::path aside = base;
    if (n > 0) aside += "-" + std::to_string(n + 1);
    std::error_code ec;
    if (std::filesystem::exists(aside, ec) || ec) return {};
    if (::rename(file.c_str(), aside.c_str()) != 0) return {};
    for (const char* suffix : sidecars) {
        std::filesystem::path from = file, to = aside;
        from += suffix;
        to += suffix;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
    }
    std::vector<std::filesystem::path> copies = keptAsideCopies(file);
    for (size_t i = 0; i + kKeptAside < copies.size(); ++i) {
        std::filesystem::remove(copies[i], ec);
        for (const char* suffix : sidecars) {
            std::filesystem::path side = copies[i];
            side += suffix;
            std::filesystem::remove(side, ec);
        }
    }
    syncFolder(file);
    return aside;
}

}  // namespace vt
