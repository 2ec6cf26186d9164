#include "platform/local/file_log.h"

#include <cstdio>
#include <string>

namespace vt {

FileLog::FileLog(const std::filesystem::path& path, bool echo, uint64_t limit, WriteBytes writer)
    : file(std::make_unique<LineFile>(path, std::move(writer))), echoToStderr(echo), maxBytes(limit) {
    if (!file->isOpen()) write('E', "cannot open log file: " + file->openError());
    if (file->cutAtOpen() > 0)
        write('E', "log file " + path.string() + " ended in a torn line; " + std::to_string(file->cutAtOpen()) +
                       " byte(s) cut off");
}

FileLog::~FileLog() = default;

void FileLog::info(std::string_view line) { write('I', line); }

void FileLog::error(std::string_view line) { write('E', line); }

void FileLog::write(char level, std::string_view line) {
    // One buffer and one write per destination, so a crash right after keeps the line whole.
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
    if (!file->isOpen()) return;
    if (file->size() > 0 && file->size() + text.size() > maxBytes) file->rotate();
    if (auto failed = file->append(text)) {
        if (!writeFailed) std::fprintf(stderr, "E log line not kept: %s\n", failed->c_str());
        writeFailed = true;
    } else {
        writeFailed = false;
    }
}

}  // namespace vt
