#pragma once
// The share sheet on a desktop without a share chooser: the request is written to the log.
#include "platform/log.h"
#include "platform/share.h"

namespace vt {

class LogShareSheet final : public ShareSheet {
public:
    explicit LogShareSheet(Log& logTo) : log(logTo) {}

    void shareScreenshot(const std::string& text) override;
    void shareText(const std::string& subject, const std::string& text) override;

private:
    Log& log;
};

}  // namespace vt
