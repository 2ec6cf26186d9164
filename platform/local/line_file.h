#pragma once
// A file of whole text lines that only grows at its end (the log, the analytics records).
//
// Every line reaches the file in one write(2) of the whole line. A write the disk cannot take in full
// (a full disk, a quota) is undone by cutting the file back to where it was, so the file never ends in
// half a line; a crash in the middle of a write can still leave one, and the next open cuts that torn
// last line off before anything is appended after it.
//
// Not thread-safe: callers that write from several threads hold their own lock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local/atomic_file.h"

namespace vt {

class LineFile {
public:
    // Opens (creating it with mode 0600) for appending. writer replaces the byte writer, so a test can make
    // a write fail part-way; it is called once per line.
    explicit LineFile(std::filesystem::path file, WriteBytes writer = {});
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    bool isOpen() const { return fd >= 0; }
    // Why the file could not be opened; empty when it is open.
    const std::string& openError() const { return error; }
    // Bytes of a torn last line that the open cut off (0 when the file ended whole).
    uint64_t cutAtOpen() const { return cut; }
    uint64_t size() const { return bytes; }
    const std::filesystem::path& path() const { return file; }

    // Appends line, which ends in '\n'. Empty on success, else what went wrong; the file is then as it was.
    std::optional<std::string> append(std::string_view line);

    // Moves the file to "<name>.1" (replacing an older copy) and starts an empty one. False when the fresh
    // file cannot be opened; the old one then stays in use.
    bool rotate();

private:
    void open();

    std::filesystem::path file;
    WriteBytes writer;
    int fd = -1;
    uint64_t bytes = 0;
    uint64_t cut = 0;
    std::string error;
};

}  // namespace vt
