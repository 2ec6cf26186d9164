#pragma once
// The first level's how-to-play hint: a hand glides from a piece to the cells where it belongs,
// which light up, over the words "Drag each piece into the hole. Pieces never turn." The first
// drag of a piece dismisses it, and it is never shown again (the options remember it). The hand
// glides a few times, then rests on the cells: a level left alone holds still (and costs nothing).
// The hand carries a ghost of the piece: a see-through copy of its blocks that leaves from where
// the piece lies and ends exactly on the cells, so the hand shows what goes where.
#include "engine/behaviour.h"
#include "engine/object_ref.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "levelgen/level_hint.h"

namespace vt {

class FirstLevelTutorial final : public BehaviourBase<FirstLevelTutorial> {
public:
    Ref<SceneObject> root;  // the hand and the words
    Ref<Image> hand;
    Ref<SceneObject> ghost;  // under root; its blocks are made when the hint shows
    float ghostAlpha = 0.6f;
    float glideSeconds = 1.3f;
    float holdSeconds = 0.7f;
    int glides = 3;  // then the hand rests where the piece belongs

    void awake() override;
    void update() override;

    bool showing() const { return showing_; }

private:
    bool wanted() const;
    void show();
    void hide(bool seen);
    Vec2 referenceOffsetOf(Vec3 world) const;
    void buildGhost(const SceneObject& piece);
    Vec3 pieceFrom() const;

    bool armed_ = false;  // the first level is in play: shown once its pieces are there
    bool showing_ = false;
    double shownAt_ = 0;
    Ref<SceneObject> piece_;  // the piece shown: the glide starts wherever it lies now
    Vec3 from_{0.0f};
    Vec3 to_{0.0f};
};

}  // namespace vt
