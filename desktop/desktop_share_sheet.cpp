#include "desktop/desktop_share_sheet.h"

#include <ctime>
#include <utility>

#include "platform/log.h"

namespace vt {

void DesktopShareSheet::shareScreenshot(const std::string& text) {
    char stamp[32] = "shot";
    std::time_t now = std::time(nullptr);
    if (std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
    std::lock_guard lock(mutex_);
    std::string path = (folder_ / ("share-" + std::string(stamp) + "-" + std::to_string(++count_) + ".png")).string();
    pending_ = path;
    log_.info("share screenshot " + path + ": " + text);
}

void DesktopShareSheet::shareText(const std::string& subject, const std::string& text) {
    log_.info("share text " + subject + ": " + text);
}

std::optional<std::string> DesktopShareSheet::takeScreenshotRequest() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, std::nullopt);
}

}  // namespace vt
