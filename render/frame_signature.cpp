#include "render/frame_signature.h"

#include "engine/camera.h"
#include "engine/drawn.h"
#include "engine/scene.h"
#include "render/fingerprint.h"

namespace vt {

uint64_t frameSignature(const Scene& scene, Vec2 screen) {
    Fingerprint h;
    h.value(screen);
    if (const Camera* cam = scene.mainCamera()) {
        h.value(cam->background);
        h.value(cam->orthographicSize);
        h.value(cam->nearPlane);
        h.value(cam->farPlane);
        h.value(cam->shadeFloor);
        h.value(cam->shadeCeiling);
        h.value(cam->view());
    }
    // Every change of a transform, of the hierarchy or of what is active or enabled moves the
    // first two on, every change of a drawn field (a colour, a text, a widget's place, a pressed
    // button...) the third, so no object needs looking at.
    h.value(scene.transformStamp());
    h.value(scene.livenessStamp());
    h.value(appearanceStamp());
    return h.result();
}

}  // namespace vt
