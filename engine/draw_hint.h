#pragma once
// How an object and everything below it is drawn beyond its boxes: displaced, over the rest of
// the scene, and with flat marks on the ground (outlines, crosses, soft shadows). Drawing only:
// physics, the pointer and the game never read it, so nothing here changes where an object lies
// or when anything happens.
#include <vector>

#include "engine/component.h"
#include "engine/drawn.h"
#include "engine/math.h"

namespace vt {

// A flat square lying on the horizontal plane through centre, in world units.
struct GroundMark {
    enum class Style {
        outline,  // a frame with a faint fill
        crossed,  // a frame with a cross inside: reads without its colour
        shadow,   // a soft dark blot
    };
    Vec3 centre{0.0f};
    float size = 1.0f;
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    Style style = Style::outline;
    bool operator==(const GroundMark&) const = default;
};

class DrawHint final : public Cloneable<DrawHint> {
public:
    Drawn<Vec3> offset = Vec3(0.0f);  // the object's boxes are drawn this far from where they are
    Drawn<float> scale = 1.0f;  // and this many times their size, about the object's own place
    Drawn<bool> onTop = false;  // drawn after everything else, over whatever stands in front of it
    Drawn<std::vector<GroundMark>> marks;  // drawn over the scene, under the boxes that are on top
    // A see-through picture of boxes (a ghost): drawn over the scene and its marks with each box's
    // own alpha, only its nearest faces, so it shows where it lies even behind raised columns; what
    // is on top still covers it.
    Drawn<bool> seeThrough = false;

    bool idle() const {
        return !onTop && !seeThrough && marks.empty() && offset.get() == Vec3(0.0f) && scale.get() == 1.0f;
    }
};

}  // namespace vt
