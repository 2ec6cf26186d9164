#pragma once
// The share sheet of the desktop: there is no system chooser to hand things to, so a shared
// screenshot is saved as a PNG in a folder (the window captures its next drawn frame) and the
// text goes to the log with the file's path, where the player can pick both up.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/share.h"

namespace vt {

class Log;

class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(Log& log, std::filesystem::path folder) : log_(log), folder_(std::move(folder)) {}

    void shareScreenshot(const std::string& text) override;
    void shareText(const std::string& subject, const std::string& text) override;

    // The window's side: the file the next drawn frame should go to, if one was asked for.
    std::optional<std::string> takeScreenshotRequest();

private:
    Log& log_;
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::optional<std::string> pending_;
    int count_ = 0;
};

}  // namespace vt
