#include "services/share_image.h"

#include "common/require.h"
#include "levelmodel/game_config.h"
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

Routine ShareImage::ShareScreenshot() {
    return captureThenHandOver(*this, isProcessing, imageName, pictures_, [this](const std::string& path) {
        if (!handOver(path)) return false;
        require(service<Platform>().analytics, "analytics").record("sharingscreen", {{"", ""}});
        return true;
    });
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
    if (service<Platform>().runtime != RuntimePlatform::android) {
        require(service<Platform>().share, "share sheet").shareImage(destination, shareText + gameLink, subject);
        return true;
    }
    android::Intents& intents = require(service<Platform>().intents, "intent system");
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

}  // namespace vt
