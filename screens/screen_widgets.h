#pragma once
// Small behaviours of the start screen: the play button's level number and the intro animation.
#include "engine/behaviour.h"

#include "common/messages.h"
#include "engine/object_ref.h"
#include "engine/widgets.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vt {

// Keeps a label on the current numbered level ("LEVEL 3"). Past the last level there is nothing
// to start: the button's face and hit area go (its children, the daily and weekly buttons, stay)
// and the label says so instead.
class LevelButtonLabel final : public BehaviourBase<LevelButtonLabel> {
public:
    Ref<TextLabel> label;
    std::string allSolved = tr("EVERY LEVEL SOLVED");
    void onEnable() override { shownFor_ = -1; }  // the remote values may have brought more levels
    void update() override;

private:
    int64_t shownFor_ = -1;  // the level the label was last made for
};

// On the level-end panel. After the last numbered level there is no next one to offer: the
// panel says that every level is solved and offers the daily and weekly puzzles in its place.
class LevelEndChoices final : public BehaviourBase<LevelEndChoices> {
public:
    Ref<TextLabel> title;
    Ref<SceneObject> nextButton;
    Ref<SceneObject> puzzleButtons;  // shown instead of nextButton
    std::string solvedTitle = tr("PUZZLE SOLVED!");
    std::string allSolvedTitle = tr("EVERY LEVEL SOLVED!");

    void onEnable() override { checkedFor_ = -1; }
    void update() override;

private:
    int64_t checkedFor_ = -1;  // completing a level moves the controller's level on afterwards
};

struct LevelCompleted;

// A time as minutes and seconds, "1:05".
std::string minutesSeconds(double seconds);

// What the level-end panel says of the level just solved: its stars, which level, its time, its
// placements against the fewest that can solve it, the refused drops, the best time (this solve's
// included) and the hints, from the completion and the statistics. On an object that is always
// active: the panel itself is hidden when the level completes.
class LevelEndSummary final : public BehaviourBase<LevelEndSummary> {
public:
    Ref<TextLabel> headline;      // the level and the time
    Ref<TextLabel> details;       // placements, the fewest possible
    Ref<TextLabel> record;        // best time, hints
    Ref<TextLabel> drops;         // refused drops
    std::vector<Ref<Image>> stars;  // left to right; the earned ones lit
    Color earned{1.0f, 0.80f, 0.18f, 1.0f};
    Color unearned{0.30f, 0.33f, 0.42f, 1.0f};

    void awake() override;
    int starsShown() const { return shown_; }

private:
    void completed(const LevelCompleted& e);
    double bestBefore_ = 0;  // the level's best time when it started; 0 when never solved
    int shown_ = 0;
};

// The level start's wait before the first piece, said as what it is: a banner names what is being
// played (the level, the daily or the weekly puzzle) until the pieces come. It only shows and
// hides a label; the wait itself is the controller's. Enabled only while the banner shows.
class LevelIntroBanner final : public BehaviourBase<LevelIntroBanner> {
public:
    Ref<TextLabel> title;
    Ref<TextLabel> line;
    double showFor = 2.0;  // seconds: the wait before the first piece

    void awake() override;
    void update() override;

private:
    void show(bool on);
    double shownAt_ = 0;
};

// The short intro: the title and the tagline fade and slide into place, then hold still (a still
// screen is not redrawn, so the animation must end).
class IntroAnimation final : public BehaviourBase<IntroAnimation> {
public:
    std::vector<Ref<Widget>> targets;
    float duration = 1.2f;  // seconds
    float rise = 40.0f;     // reference pixels the widgets travel upwards

    void onStart() override;
    void update() override;
    // Cut short (the intro hidden before it ended): what it moves is left at rest, not half faded.
    void onDisable() override;

private:
    void show(float ease);
    std::vector<Vec2> restOffsets_;
    std::vector<float> restAlpha_;
    double startedAt_ = 0;
    bool done_ = false;
};

// Fades the widgets on its object and below it out over a short time once begun, so that a
// screen being left does not stand over the next one while it is still there to be pressed.
// Drawing only: the widgets stay shown and pressable. Back to full strength when the object is
// hidden (and so when it is shown again).
class PressFade final : public BehaviourBase<PressFade> {
public:
    float duration = 0.15f;  // seconds

    void begin();
    void update() override;
    void onDisable() override;

private:
    void apply(float strength);
    std::vector<std::pair<Drawn<Color>*, float>> faded_;  // colour and its alpha at rest
    double startedAt_ = -1;
};

// Lets its object's button take the pointer only while one of the images it works through is
// shown: a control that shows nothing must not answer (the sound toggle before its icon shows).
class PressableWhileShown final : public BehaviourBase<PressableWhileShown> {
public:
    std::vector<Ref<Image>> images;
    void update() override;
};

// The short celebration of a solved level: a burst of confetti from the middle of the screen,
// and the level-end panel fading in over it a moment later. Drawing only: the panel is shown and
// its buttons answer from its first frame, as without it. On an object below the panel, so it
// plays each time the panel is shown.
class Celebration final : public BehaviourBase<Celebration> {
public:
    std::vector<Ref<Image>> confetti;  // on this object or below it: shown only while they fly
    Ref<SceneObject> panel;            // its widgets, except the confetti, fade in
    Vec2 origin{0.0f, -150.0f};    // reference pixels from the panel's anchor
    float flight = 1.2f;           // seconds the confetti flies
    float panelDelay = 0.45f;      // seconds before the panel starts to fade in
    float panelFade = 0.3f;        // seconds it takes

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    void show(float t);
    std::vector<std::pair<Drawn<Color>*, float>> panelColors_;  // colour and its alpha at rest
    std::vector<float> confettiAlpha_;
    double startedAt_ = -1;
};

// Shows its object's button, face and caption only while what the button leads to is there (a
// puzzle with a text to start from, a signed-in games service): a control that would lead nowhere
// is hidden rather than silent. The object itself is left as the screens have it.
class ShownWhileAvailable final : public BehaviourBase<ShownWhileAvailable> {
public:
    std::function<bool()> available;
    double recheck = 0.25;  // seconds between checks: a check may read the shipped folder

    void onEnable() override { checkedAt_ = -1; }
    void update() override;

private:
    double checkedAt_ = -1;
    bool checkOwed_ = false;  // the game was busy since the last check
};

}  // namespace vt
