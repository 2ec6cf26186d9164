#pragma once
// The in-window toast: shows the latest notice of the platform's notice board for its few seconds,
// near the top of the screen and above every other widget but the modal dialogs. The widgets live in
// the scene, so a headless test reads the notice the player would see.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"

namespace vt {

class Scene;

class NoticeToast final : public BehaviourBase<NoticeToast> {
public:
    Ref<SceneObject> panel;  // shown while a notice is up
    Ref<TextLabel> line1;
    Ref<TextLabel> line2;

    // Builds the toast ("noticeToast", hidden) and returns its behaviour.
    static NoticeToast& create(Scene& scene);

    void update() override;
    bool showing() const;

private:
    uint64_t shownSerial_ = 0;
    double hideAt_ = 0;
};

}  // namespace vt
