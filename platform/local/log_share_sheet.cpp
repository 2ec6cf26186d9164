#include "platform/local/log_share_sheet.h"

#include "common/messages.h"

namespace vt {

void LogShareSheet::shareText(const std::string& text, bool, const std::string& chooserTitle) {
    log_.info("share text (" + chooserTitle + "): " + text);
    notices_.post(tr("Shared text written to the log"));
}

void LogShareSheet::shareImage(const std::string& file, const std::string& text, const std::string& chooserTitle) {
    log_.info("share picture " + file + " (" + chooserTitle + "): " + text);
    notices_.post(fill(tr("Picture saved\n{1}"), {file}));
}

}  // namespace vt
