#pragma once
// The process's standard output, apart from the log: a few start-up texts go there as they are, with no
// line end added.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/log.h"

namespace vt {

class Console {
public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
};

class StdoutConsole final : public Console {
public:
    void write(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
};

// For a front end that keeps the terminal quiet (a window without --verbose): each text becomes a log
// line instead.
class LogConsole final : public Console {
public:
    explicit LogConsole(Log& log) : log_(log) {}
    void write(std::string_view text) override { log_.info(std::string(text)); }

private:
    Log& log_;
};

class RecordingConsole final : public Console {
public:
    void write(std::string_view text) override { written += text; }
    std::string written;
};

}  // namespace vt
