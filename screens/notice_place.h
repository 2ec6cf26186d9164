#pragma once
// Where the notices show (the toast, the games service's pop-up, the trouble saving): never over
// the board. During a level, over the bottom band above its buttons, where the hint line is and no
// piece is laid out; once the buttons are gone (the level-end panel, a page over it), in their
// place below the panel; on the start screen, whose buttons fill the bottom, in the tagline's
// place between the title and the play button. On a landscape screen, during a level and once its
// buttons are gone, at the left end of the bottom row (its right end holds the buttons, the
// level-end panel stands right of the board); on the start screen in the tagline's place in the
// right-hand column, narrower where the room is narrower. Each notice is built about its own middle at
// (0, 0) and moved here.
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
    static constexpr float kBandY = -144.0f;
    // Without them: from the bottom, where they stand.
    static constexpr float kButtonsY = -48.0f;
    // On the start screen: from the top, the tagline's place.
    static constexpr float kStartY = 650.0f;
    // Landscape: the middle of a notice over a level, from the bottom left, and the room it has;
    // on the start screen from the top right, and the room there.
    static constexpr Vec2 kLandscapeBand{224.0f, -48.0f};
    static constexpr float kLandscapeBandWidth = 428.0f;
    static constexpr Vec2 kLandscapeStart{-240.0f, 225.0f};
    static constexpr float kLandscapeStartWidth = 460.0f;

    Ref<SceneObject> startScreen;   // active while the start screen is
    Ref<SceneObject> playControls;  // the bottom band's buttons, active while a level is played

    // The notice's widgets (on the object and below it) follow the place from now on.
    void add(SceneObject& notice);
    // The first in the scene, if there is one (loaded or not yet).
    static NoticePlace* of(const Scene& scene);

    void update() override;

private:
    struct Placed {
        Ref<Widget> widget;
        Vec2 offset;  // from the notice's middle
        Vec2 size;
    };
    enum class Where { nowhere, start, band, buttons };
    Where now() const;
    void move(Where where);
    std::vector<Placed> placed_;
    Where where_ = Where::nowhere;  // where the widgets are
};

}  // namespace vt
