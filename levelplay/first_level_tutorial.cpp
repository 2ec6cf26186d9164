#include "levelplay/first_level_tutorial.h"

#include <algorithm>
#include <cmath>

#include "board/piece_feedback.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_events.h"
#include "levelplay/keyboard_play.h"
#include "levelplay/level_assist.h"
#include "levelplay/settings_book.h"

namespace vt {

void FirstLevelTutorial::awake() {
    if (root) root->setActive(false);
    // Only a start of the first level wakes the hint; its end or leaving it ends the wait.
    listen<LevelStarted>([this](const LevelStarted& e) {
        armed_ = e.level == 0 && (e.kind == LevelKind::numbered || e.kind == LevelKind::replay);
    });
    listen<LevelCompleted>([this](const LevelCompleted&) { armed_ = false; });
    listen<LevelLeft>([this](const LevelLeft&) { armed_ = false; });
}

bool FirstLevelTutorial::wanted() const {
    const GameController* gc = instanceOf<GameController>().get();
    const SettingsBook* book = instanceOf<SettingsBook>().get();
    const LevelAssist* assist = instanceOf<LevelAssist>().get();
    return gc && book && assist && !book->options().tutorialSeen && assist->inPlay() && !gc->isDailyLevel &&
           !gc->isWeeklyLevel && gc->level == 0;
}

Vec2 FirstLevelTutorial::referenceOffsetOf(Vec3 world) const {
    const Camera* cam = scene().mainCamera();
    Vec2 screen = scene().screenSize();
    if (!cam || screen.x <= 0 || screen.y <= 0) return Vec2(0.0f);
    Vec3 px = cam->worldToScreen(world, screen);
    float scale = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    return Vec2(px.x, px.y) / scale;  // the hand is anchored at the top left
}

void FirstLevelTutorial::show() {
    LevelAssist& assist = *instanceOf<LevelAssist>();
    Hint h = assist.hint(false);
    if (h.kind != Hint::Kind::place) return;
    std::vector<SceneObject*> pieces = assist.pieces();
    const SceneObject* piece = pieces[h.piece];
    from_ = piece->worldPosition();
    Vec3 origin(0.0f);
    if (const SceneObject* first = scene().find("0,0")) origin = first->worldPosition();
    to_ = {origin.x + static_cast<float>(h.root.i), from_.y, origin.z + static_cast<float>(h.root.j)};
    showing_ = true;
    shownAt_ = time();
    if (root) root->setActive(true);
}

void FirstLevelTutorial::hide(bool seen) {
    showing_ = false;
    if (root) root->setActive(false);
    if (Ref<SettingsBook> book = instanceOf<SettingsBook>(); seen && book) book->markTutorialSeen();
}

void FirstLevelTutorial::update() {
    if (!showing_) {
        if (armed_ && wanted()) show();
        return;
    }
    if (!wanted()) {
        hide(false);
        return;
    }
    LevelAssist& assist = *instanceOf<LevelAssist>();
    if (Ref<KeyboardPlay> keys = instanceOf<KeyboardPlay>(); keys && keys->holding()) {
        hide(true);
        return;
    }
    for (SceneObject* p : assist.pieces())
        if (const PieceFeedback* f = p->get<PieceFeedback>(); f && f->held()) {
            hide(true);
            return;
        }
    if (!hand) return;
    bool still = instanceOf<SettingsBook>()->options().reducedMotion;
    float period = glideSeconds + holdSeconds;
    // The last glide ends the motion: from then on the hand stays on the cells.
    double motionEnds = static_cast<double>(period) * std::max(0, glides - 1) + glideSeconds;
    double since = time() - shownAt_;
    bool moving = !still && glides > 0 && since + Scene::kTimeTolerance < motionEnds;
    float t = static_cast<float>(std::fmod(since, static_cast<double>(period)));
    float u = moving ? std::min(1.0f, t / glideSeconds) : 1.0f;
    u = u * u * (3.0f - 2.0f * u);  // gentle at both ends
    hand->offset = referenceOffsetOf(from_ + (to_ - from_) * u) + Vec2(18.0f, 22.0f);  // a fingertip beside the point
    if (moving) scene().stayAwake();  // the hand glides on the clock
}

}  // namespace vt
