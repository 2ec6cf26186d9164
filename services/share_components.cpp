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

Routine captureThenHandOver(Behaviour& self, bool& busy, std::string fileName, SharedPictures& pictures,
                            std::function<bool(const std::string& path)> handOver) {
    busy = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy};  // also when the routine ends at a fault or is stopped
    co_await endOfFrame();
    ScreenCapture& cap = require(self.service<Platform>().capture, "screen capture");
    std::string name = freshPictureName(cap, fileName, pictures.counter);
    std::string destination = cap.folder() + "/" + name;
    cap.capture(name);
    double startTime = self.time();
    while (!cap.exists(destination)) {
        if (self.time() - startTime > kCaptureLimit) {
            self.log().info(destination + " not ready");
            co_return;
        }
        co_await nextFrame();
    }
    if (!handOver(destination)) {
        cap.remove(destination);  // nobody has it: it would only fill the folder
        co_return;
    }
    // The receiver reads the picture handed over now; the one before it has served its turn.
    if (!pictures.last.empty() && pictures.last != destination) cap.remove(pictures.last);
    pictures.last = destination;
}

void ScreenshotShare::shareScreenshot(const std::string& text) {
    if (busy_) return;
    start(captureThenHandOver(*this, busy_, fileName, pictures_, [this, text](const std::string& path) {
        require(service<Platform>().share, "share sheet").shareImage(path, text, chooserTitle);
        return true;
    }));
}

}  // namespace vt
