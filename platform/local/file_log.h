#pragma once
// The desktop log: every line goes to stderr and is appended to a log file, one line per call.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "platform/log.h"

namespace vt {

class FileLog final : public Log {
public:
    // A file that cannot be opened leaves a stderr-only log; the first line written says so.
    explicit FileLog(const std::filesystem::path& file, bool echoToStderr = true);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    void info(std::string_view line) override;
    void error(std::string_view line) override;

    bool hasFile() const { return file != nullptr; }

private:
    void write(char level, std::string_view line);

    // Lines may come from service completions on other threads; one lock keeps them whole.
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echoToStderr;
};

}  // namespace vt
