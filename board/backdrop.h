#pragma once
// Small behaviours of the board's surroundings: the backdrop colour, a button badge, and objects
// left out on some platforms.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"

namespace vt {

// Gives the camera on its own object a backdrop colour chosen at random from colors, on request.
class changebackgound final : public BehaviourBase<changebackgound> {
public:
    std::vector<Color> colors;

    changebackgound();
    void shuffle();
};

// Keeps a reference to its button's image; nothing else reads it.
class ButtonMiniBadge final : public BehaviourBase<ButtonMiniBadge> {
public:
    Ref<Image> button;
    bool changed = false;

    void awake() override;
};

// Removes its object, once, when created on a platform whose flag is set.
class targetExclude final : public BehaviourBase<targetExclude> {
public:
    bool excludeAndroid = false;
    bool excludeIOS = false;
    bool excludeWEBGL = false;
    bool excludeSTANDALONE = false;
    bool excludeTIZEN = false;

    void awake() override;
};

}  // namespace vt
