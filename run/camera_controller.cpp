#include "run/camera_controller.h"

#include "engine/camera.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "run/run_require.h"

namespace vt {

void CameraController::onStart() {
    Camera& c = run_detail::need(cam, "run camera");
    if (colors.empty()) {
        log().error("camera controller: no backdrop colours; the camera keeps its own");
    } else {
        int i = random().range(0, static_cast<int>(colors.size()));
        c.background = colors.at(static_cast<size_t>(i));
    }
    c.aimAt(run_detail::need(target, "camera target").worldPosition());
}

}  // namespace vt
