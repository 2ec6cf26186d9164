#pragma once
// Tells the player when progress could not be saved ("progress could not be saved: disk full"): a short
// line near the top of the screen for a few seconds after each failed save. The store keeps the values
// and saves again at the next change and at exit, so the line says what is at risk, not that it is lost.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/scene.h"

namespace vt {

class SaveNotice final : public BehaviourBase<SaveNotice> {
public:
    static constexpr double kShowSeconds = 4.0;

    // The label and its backing panel live on this behaviour's object; both start hidden.
    void update() override;

private:
    void show(bool on);

    uint64_t failuresShown = 0;
    double hideAt = 0;
};

// The notice's object, with its panel, label and behaviour.
SceneObject& addSaveNotice(Scene& scene);

}  // namespace vt
