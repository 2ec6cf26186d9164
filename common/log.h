#pragma once
// A log sink: plain text lines at an information or an error level. The engine writes to one, the
// platform provides the real ones (a file, standard error, a recording for tests).
#include <string_view>

namespace vt {

class Log {
public:
    virtual ~Log() = default;
    virtual void info(std::string_view line) = 0;
    virtual void error(std::string_view line) = 0;
};

// Drops everything; for code paths that have no log to write to.
class NullLog final : public Log {
public:
    void info(std::string_view) override {}
    void error(std::string_view) override {}
};

}  // namespace vt
