#pragma once
// The desktop log: every line goes to stderr and is appended to a log file, one line per call.
// The file is kept to a size: once a line would take it past maxBytes it becomes "<name>.1" (replacing the
// older copy) and a fresh file starts, so the log never holds more than about twice that.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/local/line_file.h"
#include "common/log.h"

namespace vt {

class FileLog final : public Log {
public:
    static constexpr uint64_t kDefaultMaxBytes = uint64_t{1024} * 1024;

    // A file that cannot be opened leaves a stderr-only log; the first line written says so.
    explicit FileLog(const std::filesystem::path& file, bool echoToStderr = true, uint64_t maxBytes = kDefaultMaxBytes,
                     WriteBytes writer = {});
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void info(std::string_view line) override;
    void error(std::string_view line) override;

    bool hasFile() const { return file->isOpen(); }

private:
    void write(char level, std::string_view line);

    // Lines may come from service completions on other threads; one lock keeps them whole.
    std::mutex mutex;
    std::unique_ptr<LineFile> file;
    bool echoToStderr;
    uint64_t maxBytes;
    bool writeFailed = false;  // said once on stderr, not at every line
};

}  // namespace vt
