#include "platform/local/file_log.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace vt {

FileLog::FileLog(const std::filesystem::path& path, bool echo) : echoToStderr(echo) {
    file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        std::string why = "cannot open log file " + path.string() + ": " + std::strerror(errno);
        write('E', why);
    }
}

FileLog::~FileLog() {
    if (file != nullptr) std::fclose(file);
}

void FileLog::info(std::string_view line) { write('I', line); }

void FileLog::error(std::string_view line) { write('E', line); }

void FileLog::write(char level, std::string_view line) {
    // One buffer and one fwrite per destination, flushed at once, so a crash right after keeps the line.
    std::string text;
    text.reserve(line.size() + 3);
    text += level;
    text += ' ';
    for (char c : line) text += (c == '\n' || c == '\r') ? ' ' : c;  // one call, one line
    text += '\n';
    std::lock_guard lock(mutex);
    if (echoToStderr) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
    if (file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
    }
}

}  // namespace vt
