#pragma once
// Small behaviours of the start screen: the play button's level number and the intro animation.
#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"

#include <vector>

namespace vt {

// Keeps a label on the current numbered level ("LEVEL 3").
class LevelButtonLabel final : public BehaviourBase<LevelButtonLabel> {
public:
    Ref<TextLabel> label;
    void update() override;
};

// The short intro: the title and the tagline fade and slide into place, then hold still (a still
// screen is not redrawn, so the animation must end).
class IntroAnimation final : public BehaviourBase<IntroAnimation> {
public:
    std::vector<Widget*> targets;
    float duration = 1.2f;  // seconds
    float rise = 40.0f;     // reference pixels the widgets travel upwards

    void onStart() override;
    void update() override;

private:
    std::vector<Vec2> restOffsets_;
    std::vector<float> restAlpha_;
    double startedAt_ = 0;
    bool done_ = false;
};

}  // namespace vt
