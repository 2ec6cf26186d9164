#pragma once
// The share sheet: a screenshot with a text, or a text alone.
#include <string>

namespace vt {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void shareScreenshot(const std::string& text) = 0;
    virtual void shareText(const std::string& subject, const std::string& text) = 0;
};

}  // namespace vt
