#include "platform/local/log_share_sheet.h"

namespace vt {

void LogShareSheet::shareScreenshot(const std::string& text) { log.info("share screenshot: " + text); }

void LogShareSheet::shareText(const std::string& subject, const std::string& text) {
    log.info("share text: " + subject + ": " + text);
}

}  // namespace vt
