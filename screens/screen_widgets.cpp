#include "screens/screen_widgets.h"

#include "common/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "levelmodel/level_numbers.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "levelplay/level_events.h"
#include "levelplay/level_stars.h"

namespace vt {

void LevelButtonLabel::update() {
    GameController* gc = instanceOf<GameController>().get();
    if (!label || !gc || gc->level == shownFor_) return;
    shownFor_ = gc->level;
    bool playable = !gc->pastLastLevel(gc->level);
    label->text = playable ? fill(tr("LEVEL {1}"), static_cast<long long>(gc->level) + 1) : allSolved;
    if (Button* b = object().get<Button>()) b->setEnabled(playable);
    if (Image* face = object().get<Image>()) face->setEnabled(playable);
}

void LevelEndChoices::update() {
    GameController* gc = instanceOf<GameController>().get();
    if (!gc || gc->level == checkedFor_) return;
    checkedFor_ = gc->level;
    bool more = !gc->pastLastLevel(gc->level);
    if (title) title->text = more ? solvedTitle : allSolvedTitle;
    if (nextButton) nextButton->setActive(more);
    if (puzzleButtons) puzzleButtons->setActive(!more);
}

std::string minutesSeconds(double s) {
    long total = std::lround(s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", total / 60, total % 60);
    return buf;
}

namespace {
int32_t statsKeyOf(int32_t level, LevelKind kind) {
    return kind == LevelKind::daily ? PlayerStats::kDaily : kind == LevelKind::weekly ? PlayerStats::kWeekly : level;
}
}  // namespace

void LevelIntroBanner::awake() {
    listen<LevelStarted>([this](const LevelStarted& e) {
        if (title)
            title->text = e.level == levels::kDaily    ? std::string(tr("DAILY PUZZLE"))
                          : e.level == levels::kWeekly ? std::string(tr("WEEKLY PUZZLE"))
                                                       : fill(tr("LEVEL {1}"), static_cast<long long>(e.level) + 1);
        if (line) line->text = tr("Get ready: the pieces are coming");
        shownAt_ = time();
        show(true);
    });
    listen<LevelLeft>([this](const LevelLeft&) { show(false); });
    show(false);
}

void LevelIntroBanner::show(bool on) {
    if (title) title->setEnabled(on);
    if (line) line->setEnabled(on);
    setEnabled(on);
}

void LevelIntroBanner::update() {
    if (time() - shownAt_ >= showFor) show(false);
}

void LevelEndSummary::awake() {
    // The best time before this play: the statistics may record the solve before or after this
    // listener hears of it, so the comparison must not read them at the completion.
    listen<LevelStarted>([this](const LevelStarted& e) {
        const LevelAssist* assist = instanceOf<LevelAssist>().get();
        const LevelRecord* r = assist ? assist->stats().level(statsKeyOf(e.level, e.kind)) : nullptr;
        bestBefore_ = r && r->solves > 0 ? r->bestSeconds : 0;
    });
    listen<LevelCompleted>([this](const LevelCompleted& e) { completed(e); });
}

void LevelEndSummary::completed(const LevelCompleted& e) {
    const LevelKind k = e.kind;
    const double seconds = e.seconds;
    const int placements = e.placements, hints = e.hints;
    const int32_t level = e.level;
    std::string which = k == LevelKind::daily    ? std::string(tr("DAILY PUZZLE"))
                        : k == LevelKind::weekly ? std::string(tr("WEEKLY PUZZLE"))
                                                 : fill(tr("LEVEL {1}"), static_cast<long long>(level) + 1);
    if (headline) headline->text = fill(tr("{1}  ·  TIME {2}"), {which, minutesSeconds(seconds)});
    const bool newBest = bestBefore_ > 0 && seconds < bestBefore_;
    const double best = bestBefore_ > 0 ? std::min(bestBefore_, seconds) : seconds;
    std::string bestText = newBest ? fill(tr("NEW BEST {1}"), {minutesSeconds(best)}) : fill(tr("BEST {1}"), {minutesSeconds(best)});
    auto n = [](int v) { return static_cast<unsigned long>(v); };
    if (details)
        details->text = fill(tr("{1}  ·  FEWEST {2}"),
                             {fill(trn("{1} PLACEMENT", "{1} PLACEMENTS", n(placements)), placements), std::to_string(e.pieces)});
    if (drops) drops->text = fill(trn("{1} REFUSED DROP", "{1} REFUSED DROPS", n(e.refused)), e.refused);
    if (record) record->text = fill(tr("{1}  ·  {2}"), {bestText, fill(trn("{1} HINT", "{1} HINTS", n(hints)), hints)});
    shown_ = starsFor(hints, e.refused);
    for (size_t k = 0; k < stars.size(); ++k)
        if (Image* star = stars[k].get())  // the alpha is the panel's fade-in
            star->color = Color(Vec3(static_cast<int>(k) < shown_ ? earned : unearned), star->color.a);
}

namespace {
Drawn<Color>* colorOf(Widget* w) {
    if (auto* l = dynamic_cast<TextLabel*>(w)) return std::addressof(l->color);
    if (auto* im = dynamic_cast<Image*>(w)) return std::addressof(im->color);
    return nullptr;
}
}  // namespace

void IntroAnimation::onStart() {
    startedAt_ = time();
    for (const Ref<Widget>& target : targets) {
        Widget* w = target.get();
        restOffsets_.push_back(w ? Vec2(w->offset) : Vec2(0.0f));
        Drawn<Color>* c = w ? colorOf(w) : nullptr;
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
    show(1.0f - (1.0f - t) * (1.0f - t));
}

void IntroAnimation::onDisable() {
    if (done_ || restOffsets_.empty()) return;
    done_ = true;
    show(1.0f);
}

void IntroAnimation::show(float ease) {
    for (size_t k = 0; k < targets.size() && k < restOffsets_.size(); ++k) {
        Widget* w = targets[k].get();
        if (!w) continue;
        w->offset = restOffsets_[k] + Vec2(0.0f, rise * (1.0f - ease));
        if (Drawn<Color>* c = colorOf(w)) *c = Color(Vec3(*c), restAlpha_[k] * ease);
    }
    if (!done_) scene().stayAwake();
}

namespace {
// Every widget colour on o and below it, with its alpha, except those below skip.
void collectColors(SceneObject& o, std::vector<std::pair<Drawn<Color>*, float>>& out, const SceneObject* skip = nullptr) {
    if (&o == skip) return;
    for (const auto& c : o.components())
        if (Widget* w = c->asWidget())
            if (Drawn<Color>* col = colorOf(w)) out.emplace_back(col, col->a);
    for (SceneObject* child : o.children()) collectColors(*child, out, skip);
}
}  // namespace

void PressFade::begin() {
    if (startedAt_ < 0) {
        faded_.clear();
        collectColors(object(), faded_);
    }
    startedAt_ = time();
}

void PressFade::update() {
    if (startedAt_ < 0) return;
    float t = duration > 0 ? static_cast<float>((time() - startedAt_) / duration) : 1.0f;
    apply(1.0f - std::min(t, 1.0f));
    if (t < 1.0f) scene().stayAwake();  // it fades on the clock
}

void PressFade::onDisable() {
    if (startedAt_ < 0) return;
    apply(1.0f);
    startedAt_ = -1;
}

void PressFade::apply(float strength) {
    for (auto& [color, rest] : faded_) *color = Color(Vec3(*color), rest * strength);
}

void PressableWhileShown::update() {
    bool any = false;
    for (const Ref<Image>& i : images) any = any || (i && i->shown());
    if (Button* b = object().get<Button>()) b->interactable = any;
}

void Celebration::onEnable() {
    if (confettiAlpha_.size() != confetti.size()) {
        confettiAlpha_.clear();
        for (const Ref<Image>& c : confetti) confettiAlpha_.push_back(c ? c->color.a : 1.0f);
    }
    panelColors_.clear();
    if (panel) collectColors(*panel, panelColors_, &object());
    startedAt_ = time();
    show(0.0f);
}

void Celebration::update() {
    if (startedAt_ < 0) return;
    float t = static_cast<float>(time() - startedAt_);
    show(t);
    if (t >= flight && t >= panelDelay + panelFade)
        startedAt_ = -1;
    else
        scene().stayAwake();  // the confetti flies and the panel fades in on the clock
}

void Celebration::onDisable() {
    if (startedAt_ < 0) return;
    startedAt_ = -1;
    show(1e9f);  // at rest: the panel whole, the confetti gone
}

void Celebration::show(float t) {
    float panelStrength = panelFade > 0 ? std::clamp((t - panelDelay) / panelFade, 0.0f, 1.0f) : 1.0f;
    for (auto& [color, rest] : panelColors_) *color = Color(Vec3(*color), rest * panelStrength);
    const float gravity = 900.0f;  // reference pixels per second squared, downwards
    for (size_t k = 0; k < confetti.size(); ++k) {
        Image* c = confetti[k].get();
        if (!c) continue;
        bool flying = t < flight;
        c->setEnabled(flying);
        if (!flying) continue;
        // Spread evenly round the circle (the golden angle apart), at scattered speeds, thrown a
        // little upwards.
        float angle = static_cast<float>(k) * 2.3999632f;
        float scatter = static_cast<float>((k * 37) % 11) / 10.0f;  // not tied to the angle
        float speed = 160.0f + 340.0f * scatter;
        Vec2 v(std::cos(angle) * speed, std::sin(angle) * speed - 260.0f);
        c->offset = origin + v * t + Vec2(0.0f, 0.5f * gravity * t * t);
        float fade = std::clamp((flight - t) / (0.4f * flight), 0.0f, 1.0f);
        c->color = Color(Vec3(c->color), confettiAlpha_[k] * fade);
    }
}

void ShownWhileAvailable::update() {
    if (!available) return;
    // What it shows follows what the game or an outside answer did: after the last busy frame one
    // more check must come, even to a loop that would sleep.
    if (scene().quietFrames() == 0) checkOwed_ = true;
    if (checkedAt_ >= 0 && time() - checkedAt_ < recheck) {
        if (checkOwed_) scene().wakeAt(checkedAt_ + recheck);
        return;
    }
    checkedAt_ = time();
    checkOwed_ = false;
    bool on = available();
    for (const auto& c : object().components())
        if (Widget* w = c->asWidget()) w->setEnabled(on);
}

}  // namespace vt
