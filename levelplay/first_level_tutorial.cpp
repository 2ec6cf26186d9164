#include "levelplay/first_level_tutorial.h"

#include <algorithm>
#include <cmath>

#include "board/piece_feedback.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/shape.h"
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
    const float scale = widgetScale(screen);
    return Vec2(px.x, px.y) / scale;  // the hand is anchored at the top left
}

void FirstLevelTutorial::buildGhost(const SceneObject& piece) {
    if (!ghost) return;
    for (SceneObject* old : ghost->children())
        if (!old->destroyed()) scene().destroy(*old);
    int k = 0;
    for (const SceneObject* block : piece.children()) {
        const BoxShape* shape = block->get<BoxShape>();
        if (block->destroyed() || !shape) continue;
        SceneObject& copy = scene().create("tutorialGhostBlock" + std::to_string(k++), ghost.get());
        copy.setLocalPosition(block->localPosition());
        copy.setLocalScale(block->localScale());
        BoxShape& s = copy.add<BoxShape>();
        s.centre = shape->centre.get();
        s.size = shape->size.get();
        Color c = shape->color.get();
        c.a = ghostAlpha;
        s.color = c;
    }
}

Vec3 FirstLevelTutorial::pieceFrom() const { return piece_ ? piece_->worldPosition() : from_; }

void FirstLevelTutorial::show() {
    LevelAssist& assist = *instanceOf<LevelAssist>();
    Hint h = assist.hint(false);
    if (h.kind != Hint::Kind::place) return;
    std::vector<SceneObject*> pieces = assist.pieces();
    SceneObject* piece = pieces[h.piece];
    piece_ = piece;
    from_ = piece->worldPosition();
    Vec3 origin(0.0f);
    if (const SceneObject* first = scene().find("0,0")) origin = first->worldPosition();
    to_ = {origin.x + static_cast<float>(h.root.i), from_.y, origin.z + static_cast<float>(h.root.j)};
    buildGhost(*piece);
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
        if (!showing_) return;  // shown now: the hand and the ghost take their places in this frame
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
    bool still = instanceOf<SettingsBook>()->options().reducedMotion;
    float period = glideSeconds + holdSeconds;
    // The last glide ends the motion: from then on the hand stays on the cells.
    double motionEnds = static_cast<double>(period) * std::max(0, glides - 1) + glideSeconds;
    double since = time() - shownAt_;
    bool moving = !still && glides > 0 && since + Scene::kTimeTolerance < motionEnds;
    float t = static_cast<float>(std::fmod(since, static_cast<double>(period)));
    float u = moving ? std::min(1.0f, t / glideSeconds) : 1.0f;
    u = u * u * (3.0f - 2.0f * u);  // gentle at both ends
    // Both follow the piece where it lies now (a slot moved by a new screen size moves the start),
    // and both reach the root's cell at the same moment: the hand points, the ghost lands.
    Vec3 from = pieceFrom();
    Vec3 to{to_.x, from.y, to_.z};
    Vec3 at = from + (to - from) * u;
    if (hand) hand->offset = referenceOffsetOf(at) + Vec2(7.0f, 32.0f);  // the fingertip on the point
    if (ghost) {
        ghost->setWorldPosition(at);
        // A piece waiting in its slot may be drawn smaller than on the board: the ghost grows with
        // the glide from the piece's size to the size it has when it lies on its cells.
        Vec3 startScale = piece_ ? piece_->worldScale() : Vec3(1.0f);
        ghost->setLocalScale(startScale + (Vec3(1.0f) - startScale) * u);
    }
    if (moving) scene().stayAwake();  // the hand glides on the clock
}

}  // namespace vt
