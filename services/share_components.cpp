#include "services/share_components.h"

#include <filesystem>

#include "common/require.h"
#include "platform/platform.h"

namespace vt {

std::string freshPictureName(const ScreenCapture& capture, const std::string& fileName, int& counter) {
    std::filesystem::path p(fileName);
    std::string stem = p.stem().string(), ext = p.extension().string();
    for (;;) {
        std::string name = stem + "-" + std::to_string(++counter) + ext;
        if (!capture.exists(capture.folder() + "/" + name)) return name;
    }
}

void ScreenshotShare::shareScreenshot(const std::string& text) {
    if (busy_) return;
    start(capture(text));
}

Routine ScreenshotShare::capture(std::string text) {
    busy_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};  // also when the routine ends at a fault or is stopped
    co_await endOfFrame();
    ScreenCapture& cap = require(platform().capture, "screen capture");
    std::string name = freshPictureName(cap, fileName, shares_);
    std::string destination = cap.folder() + "/" + name;
    cap.capture(name);
    double startTime = time();
    while (!cap.exists(destination)) {
        if (time() - startTime > kCaptureLimit) {
            log().info(destination + " not ready");
            co_return;
        }
        co_await nextFrame();
    }
    require(platform().share, "share sheet").shareImage(destination, text, chooserTitle);
}

}  // namespace vt
