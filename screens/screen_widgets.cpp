#include "screens/screen_widgets.h"

#include <cmath>
#include <string>

#include "engine/scene.h"
#include "levelplay/game_controller.h"

namespace vt {

void LevelButtonLabel::update() {
    if (label && GameController::instance)
        label->text = "LEVEL " + std::to_string(static_cast<int64_t>(GameController::instance->level) + 1);
}

namespace {
Color* colorOf(Widget* w) {
    if (auto* l = dynamic_cast<TextLabel*>(w)) return &l->color;
    if (auto* im = dynamic_cast<Image*>(w)) return &im->color;
    return nullptr;
}
}  // namespace

void IntroAnimation::onStart() {
    startedAt_ = time();
    for (Widget* w : targets) {
        restOffsets_.push_back(w->offset);
        Color* c = colorOf(w);
        restAlpha_.push_back(c ? c->a : 1.0f);
    }
    update();
}

void IntroAnimation::update() {
    if (done_) return;
    float t = duration > 0 ? static_cast<float>((time() - startedAt_) / duration) : 1.0f;
    if (t >= 1.0f) {
        t = 1.0f;
        done_ = true;
    }
    float ease = 1.0f - (1.0f - t) * (1.0f - t);
    for (size_t k = 0; k < targets.size() && k < restOffsets_.size(); ++k) {
        targets[k]->offset = restOffsets_[k] + Vec2(0.0f, rise * (1.0f - ease));
        if (Color* c = colorOf(targets[k])) c->a = restAlpha_[k] * ease;
    }
    if (!done_) scene().stayAwake();
}

}  // namespace vt
