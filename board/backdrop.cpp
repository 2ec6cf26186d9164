#include "board/backdrop.h"

#include "engine/camera.h"
#include "engine/scene.h"
#include "platform/platform.h"

namespace vt {

changebackgound::changebackgound() { bindOperation("shuffle", &changebackgound::shuffle); }

void changebackgound::shuffle() {
    if (colors.empty()) return;
    int k = random().range(0, static_cast<int>(colors.size()));
    if (Camera* cam = object().get<Camera>()) cam->background = colors[static_cast<size_t>(k)];
}

void ButtonMiniBadge::awake() {
    changed = false;
    button = object().get<Image>();
}

void targetExclude::awake() {
    bool excluded = false;
    switch (service<Platform>().runtime) {
    case RuntimePlatform::android: excluded = excludeAndroid; break;
    case RuntimePlatform::ios: excluded = excludeIOS; break;
    case RuntimePlatform::webgl: excluded = excludeWEBGL; break;
    case RuntimePlatform::standalone: excluded = excludeSTANDALONE; break;
    case RuntimePlatform::tizen: excluded = excludeTIZEN; break;
    case RuntimePlatform::other: break;
    }
    if (excluded) scene().destroy(object());
}

}  // namespace vt
