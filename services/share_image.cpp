#include "services/share_image.h"

#include "levelplay/game_config.h"
#include "common/require.h"
#include "platform/platform.h"
#include "services/share_components.h"

namespace vt {

ShareImage::ShareImage() : gameLink(std::string("Download the game here \n") + config::kDownloadLink) {
    bindOperation("shareImage", &ShareImage::shareImage);
}

void ShareImage::shareImage() {
    if (isProcessing) return;
    start(ShareScreenshot());
}

android::ShareIntent buildScreenshotIntent(const std::string& contentUri, const std::string& text,
                                           const std::string& subject) {
    android::ShareIntent i;
    i.action = android::kActionSend;
    i.extras = {{android::kExtraStream, contentUri}, {android::kExtraText, text}, {android::kExtraSubject, subject}};
    i.type = "image/png";
    i.flags = {android::kGrantReadUri};
    i.chooserTitle = subject;
    return i;
}

// True when the picture reached a chooser.
bool ShareImage::handOver(const std::string& destination) {
    if (platform().runtime != RuntimePlatform::android) {
        require(platform().share, "share sheet").shareImage(destination, shareText + gameLink, subject);
        return true;
    }
    android::Intents& intents = require(platform().intents, "intent system");
    std::optional<std::string> uri = intents.uriForFile(destination);
    if (!uri) {
        log().error("no content URI for " + destination);
        return false;
    }
    if (!intents.startChooser(buildScreenshotIntent(*uri, shareText + gameLink, subject))) {
        log().error("the share chooser could not be started");
        return false;
    }
    return true;
}

Routine ShareImage::ShareScreenshot() {
    isProcessing = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{isProcessing};  // also when the routine ends at a fault or is stopped
    co_await endOfFrame();
    ScreenCapture& cap = require(platform().capture, "screen capture");
    std::string name = freshPictureName(cap, imageName, shares_);
    std::string destination = cap.folder() + "/" + name;
    if (cap.exists(destination)) cap.remove(destination);
    cap.capture(name);
    double startTime = time();
    while (!cap.exists(destination)) {
        if (time() - startTime > kCaptureLimit) {
            log().info(destination + " not ready");
            co_return;
        }
        co_await nextFrame();
    }
    if (handOver(destination)) require(platform().analytics, "analytics").record("sharingscreen", {{"", ""}});
}

}  // namespace vt
