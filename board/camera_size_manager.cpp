#include "board/camera_size_manager.h"

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/scene.h"

namespace vt {

float orthographicSizeFor(float ratio) {
    if (ratio < 0.48f) return 16.5f;
    if (ratio < 0.49f) return 15.5f;
    if (ratio < 0.65f) return 13.0f;
    return 12.0f;
}

void CameraSizeManager::awake() {
    Vec2 screen = scene().screenSize();
    // Float division on purpose: a zero height gives infinity or NaN, which the table sends to 12.
    ratio = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    auto whole = [](float v) { return std::to_string(static_cast<long long>(std::llround(v))); };
    log().info(whole(screen.x) + "x" + whole(screen.y));
    SetCamSize();
}

void CameraSizeManager::SetCamSize() {
    if (!cam) {
        log().error("CameraSizeManager: no camera to size");
        return;
    }
    cam->orthographicSize = orthographicSizeFor(ratio);
}

}  // namespace vt
