#include "render/frame_signature.h"

#include <cstring>

#include "engine/camera.h"
#include "engine/drawn.h"
#include "engine/scene.h"

namespace vt {

namespace {

// FNV-1a over the raw bytes, eight at a time: collisions between two real frames are not a
// practical concern.
class Hasher {
public:
    void bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (n) {
            uint64_t word = 0;
            std::memcpy(&word, p, n);
            mix(word ^ (static_cast<uint64_t>(n) << 56));
        }
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    uint64_t result() const { return h_; }

private:
    void mix(uint64_t word) {
        h_ ^= word;
        h_ *= 1099511628211ull;
        h_ ^= h_ >> 29;
    }
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

uint64_t frameSignature(const Scene& scene, Vec2 screen) {
    Hasher h;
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
