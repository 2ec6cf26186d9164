#pragma once
// Fits the board camera to the screen's shape once, when created: the narrower the screen for its
// height, the larger the orthographic size, so the whole board stays in view on tall phones.
#include "engine/behaviour.h"
#include "engine/object_ref.h"

namespace vt {

class Camera;

class CameraSizeManager final : public BehaviourBase<CameraSizeManager> {
public:
    Ref<Camera> cam;  // the camera to size; given by the scene
    float ratio = 0;        // screen width / height, set when created

    void awake() override;
    void SetCamSize();
};

// The size table on its own: NaN and infinity fall to the last row.
float orthographicSizeFor(float ratio);

}  // namespace vt
