#pragma once
// The game's own screenshot share: captures the screen, waits up to 5 s for the picture, and hands it to the
// share chooser with a text and a subject. On Android the request is the intent of buildScreenshotIntent;
// elsewhere the platform's share sheet takes the picture.
#include <string>

#include "engine/behaviour.h"
#include "platform/android_share.h"
#include "services/share_components.h"

namespace vt {

class ShareImage final : public BehaviourBase<ShareImage> {
public:
    ShareImage();
    // Starts a share unless one is running.
    void shareImage();
    bool busy() const { return isProcessing; }

private:
    // The capture and hand-over of captureThenHandOver, then "sharingscreen" in the analytics.
    Routine ShareScreenshot();
    bool handOver(const std::string& destination);

    bool isProcessing = false;
    std::string shareText = "I completed this level!!\n";
    std::string gameLink;
    std::string subject = "my Voxtangle pic";
    std::string imageName = "zqrt_pic.png";  // each share saves "zqrt_pic-<n>.png"; the last one stays
    SharedPictures pictures_;
};

// The chooser request for a picture: the content URI as the stream, text, subject; type image/png; a read
// grant for the receiver; subject as the chooser's title.
android::ShareIntent buildScreenshotIntent(const std::string& contentUri, const std::string& text,
                                           const std::string& subject);

}  // namespace vt
