#include "desktop/frame_signature.h"

#include <cstring>
#include <string>

#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "engine/widgets.h"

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
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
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
        h.value(cam->view());
    }
    // Every change of a transform, of the hierarchy or of what is active or enabled moves these
    // on, so the objects' places need no hashing of their own.
    h.value(scene.transformStamp());
    h.value(scene.livenessStamp());
    for (const SceneObject* obj : scene.objects()) {
        if (obj->components().empty() || obj->destroyed() || !obj->activeInHierarchy()) continue;
        for (const auto& c : obj->components()) {
            if (!c->isLive()) continue;
            if (auto* box = componentCast<BoxShape>(c.get())) {
                h.value('b');
                h.value(box->centre);
                h.value(box->size);
                h.value(box->color);
            } else if (auto* hint = componentCast<DrawHint>(c.get())) {
                h.value('d');
                h.value(hint->offset);
                h.value(hint->onTop);
                for (const GroundMark& m : hint->marks) {
                    h.value(m.centre);
                    h.value(m.size);
                    h.value(m.color);
                    h.value(m.style);
                }
            } else if (auto* w = componentCast<Widget>(c.get())) {
                h.value('w');
                h.value(w->screenRect(screen));
                h.value(w->layer);
                if (auto* label = componentCast<TextLabel>(w)) {
                    h.text(label->text);
                    h.value(label->fontSize);
                    h.value(label->color);
                } else if (auto* image = componentCast<Image>(w)) {
                    h.text(image->icon);
                    h.value(image->color);
                    h.value(image->cornerRadius);
                } else if (auto* button = componentCast<Button>(w)) {
                    h.value(button->pressed());
                    h.value(button->interactable);
                }
            }
        }
    }
    return h.result();
}

}  // namespace vt
