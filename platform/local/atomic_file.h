#pragma once
// File helpers for everything the game keeps in its data folder. A write goes to a temporary file in the
// same folder and is renamed over the old one only once it is complete and on disk, so a crash or a failed
// write leaves either the old or the new contents, never a torn file.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Writes bytes to an open file descriptor; false on failure. The stores take one of these so a test can
// make a write fail part-way and check that the old file survives.
using WriteBytes = std::function<bool(int fd, std::string_view bytes)>;

// The whole of bytes, retrying short writes.
bool writeAllBytes(int fd, std::string_view bytes);

// Replaces file with bytes. The new file has exactly mode (it is created with it, not narrowed later), so a
// secret is never readable by others, not even for a moment. Empty on success, else what went wrong.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                               mode_t mode, const WriteBytes& write = writeAllBytes);

// Like writeFileAtomically, but never replaces: when file already exists (another process made it first)
// nothing is written and alreadyExists is set. The file appears whole or not at all.
std::optional<std::string> createFileExclusively(const std::filesystem::path& file, std::string_view bytes,
                                                 mode_t mode, bool& alreadyExists);

// How many files writeFileAtomically and createFileExclusively have put in place in this process so
// far: a front end whose file system keeps its data elsewhere (the browser's) flushes when it grows.
uint64_t filesPutInPlace();

// Removes what an interrupted write left behind in folder: files named "<name>.tmp-<16 hex digits>".
// Only safe while this process is the folder's one writer. The number of files removed.
int removeStaleTemporaries(const std::filesystem::path& folder);

// The most any file of the data folder may hold (settings, preferences, key); larger is damage.
inline constexpr size_t kMaxStoredFileBytes = size_t{1024} * 1024;

// The whole file, or nothing when it does not exist; a read error is reported through error, and so is
// anything that is not a regular file (a folder, a device, a pipe: never read, never waited on) and a
// file of more than maxBytes, which is not read beyond that.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string& error,
                                         size_t maxBytes = kMaxStoredFileBytes);

// Moves a file the game cannot use out of the way as "<name>.corrupt-<UTC date and time>" (a second
// one in the same second gets "-2", "-3"...), so the player's data is kept for inspection while the game
// starts from empty. An earlier copy is never overwritten; only the kKeptAside newest copies of a name
// stay (an old "<name>.corrupt" counts as the oldest). The new path, or empty on failure.
// sidecars: suffixes of files that belong with it ("-wal"): each moves along as "<new path><suffix>".
inline constexpr int kKeptAside = 3;
std::filesystem::path moveAside(const std::filesystem::path& file, std::initializer_list<const char*> sidecars = {});

// The copies moveAside keeps of file, oldest first.
std::vector<std::filesystem::path> keptAsideCopies(const std::filesystem::path& file);

}  // namespace vt
