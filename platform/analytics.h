#pragma once
// Custom-event analytics: a named event with optional text parameters.
#include <map>
#include <string>

namespace vt {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void record(const std::string& name, const std::map<std::string, std::string>& params = {}) = 0;
};

}  // namespace vt
