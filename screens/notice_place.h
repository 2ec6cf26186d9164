#pragma once
// Where the notices show (the toast, the games service's pop-up, the trouble saving): never over
// the board. During a level they take the bottom band above its buttons, where the hint line is
// and no piece is laid out; on the other screens the start screen's tagline, between the title
// and the play button. Each notice is built about its own middle at (0, 0) and moved here.
#include <vector>

#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"

namespace vt {

class Scene;

class NoticePlace final : public BehaviourBase<NoticePlace> {
public:
    static constexpr float kHeight = 76.0f;  // the tallest a notice may be, in reference pixels
    // The middle of a notice during a level: from the bottom, above the buttons of the bottom band.
    static constexpr float kPlayY = -144.0f;
    // On the other screens: from the top, the tagline's place.
    static constexpr float kOtherY = 650.0f;

    Ref<SceneObject> playControls;  // active while a level is played

    // The notice's widgets (on the object and below it) follow the place from now on.
    void add(SceneObject& notice);
    // The one in the scene once it is loaded, if there is one.
    static NoticePlace* of(const Scene& scene);

    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    struct Placed {
        Ref<Widget> widget;
        Vec2 offset;  // from the notice's middle
    };
    void move(bool playing);
    std::vector<Placed> placed_;
    int playing_ = -1;  // where the widgets are: 1 over the bottom band, 0 at the tagline, -1 not yet
};

}  // namespace vt
