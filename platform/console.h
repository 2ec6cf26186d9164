#pragma once
// The process's standard output, apart from the log: a few start-up texts go there as they are, with no
// line end added.
#include <cstdio>
#include <string>
#include <string_view>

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

class RecordingConsole final : public Console {
public:
    void write(std::string_view text) override { written += text; }
    std::string written;
};

}  // namespace vt
