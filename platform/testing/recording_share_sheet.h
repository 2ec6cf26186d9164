#pragma once
// A share sheet that keeps every request.
#include <string>
#include <vector>

#include "platform/share.h"

namespace vt {

struct ShareRequest {
    bool screenshot = false;  // shareScreenshot; otherwise shareText
    std::string subject;      // empty for a screenshot
    std::string text;

    bool operator==(const ShareRequest&) const = default;
};

class RecordingShareSheet final : public ShareSheet {
public:
    void shareScreenshot(const std::string& text) override { requests.push_back({true, {}, text}); }
    void shareText(const std::string& subject, const std::string& text) override {
        requests.push_back({false, subject, text});
    }

    std::vector<ShareRequest> requests;
};

}  // namespace vt
