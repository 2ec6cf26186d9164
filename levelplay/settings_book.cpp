#include "levelplay/settings_book.h"

#include "board/piece_feedback.h"
#include "engine/scene.h"
#include "levelmodel/stored_keys.h"
#include "levelplay/game_controller.h"
#include "levelplay/level_assist.h"
#include "platform/platform.h"

namespace vt {


namespace {

const PieceFeedback kFeedbackDefaults;
// Colours no piece has, told apart by lightness whatever the colour vision (white, a dark
// magenta), and the blocked mark is crossed besides: no landing mark reads as a piece's blue or
// orange.
const Color kSafeFree{1.00f, 1.00f, 1.00f, 1.0f};
const Color kSafeBlocked{0.62f, 0.05f, 0.55f, 1.0f};

void applyTo(PieceFeedback& f, const PlayerOptions& o) {
    f.slideTime = o.reducedMotion ? 0.0f : kFeedbackDefaults.slideTime;
    f.bounceTime = o.reducedMotion ? 0.0f : kFeedbackDefaults.bounceTime;
    f.freeColor = o.colourBlind ? kSafeFree : kFeedbackDefaults.freeColor;
    f.blockedColor = o.colourBlind ? kSafeBlocked : kFeedbackDefaults.blockedColor;
}

}  // namespace

void SettingsBook::awake() {
    scene().instances().claim(*this);
    load();
    apply();
    // A window started fullscreen from the command line stays so; the option only adds to it.
    if (DisplayMode* display = service<Platform>().display; display && options_.fullscreen && !display->fullscreen()) {
        display->setFullscreen(true);
        // A full screen the display refused is not kept for the next start.
        if (!display->fullscreen()) {
            log().error("options: full screen did not take; the option is off");
            options_.fullscreen = false;
            save();
        }
    }
}

void SettingsBook::onDestroy() {
    scene().instances().release(*this);
}

void SettingsBook::load() {
    DocumentStore* docs = service<Platform>().documents;
    if (!docs) return;
    std::optional<std::string> text = docs->load("options");
    if (!text) return;
    TextResult<PlayerOptions> parsed = PlayerOptions::parse(*text);
    if (!parsed) {
        log().error("options: " + parsed.error() + "; kept aside, starting from the defaults");
        docs->setAside("options");
        return;
    }
    options_ = parsed.value();
}

void SettingsBook::save() {
    if (DocumentStore* docs = service<Platform>().documents) docs->save("options", options_.toJson());
}

void SettingsBook::apply() {
    if (SoundPlayer* sound = service<Platform>().sound)
        sound->setVolume(static_cast<float>(options_.volume) / PlayerOptions::kMaxVolume);
    applyToPieces();
    if (LevelAssist* a = instanceOf<LevelAssist>().get()) {
        a->placeColor = options_.colourBlind ? Color{0.35f, 0.80f, 1.0f, 1.0f} : Color{1.0f, 0.86f, 0.10f, 1.0f};
        a->wrongColor = options_.colourBlind ? kSafeBlocked : Color{0.95f, 0.22f, 0.20f, 1.0f};
    }
}

void SettingsBook::applyToPieces() {
    if (const GameController* gc = instanceOf<GameController>().get())
        for (const Ref<SceneObject>& t : gc->prefabs)
            if (PieceFeedback* f = t ? t->get<PieceFeedback>() : nullptr) applyTo(*f, options_);
    for (SceneObject* o : scene().findWithTag("Obstacle"))
        if (PieceFeedback* f = o->get<PieceFeedback>()) applyTo(*f, options_);
}

void SettingsBook::setVolume(int volume) {
    options_.volume = std::clamp(volume, 0, PlayerOptions::kMaxVolume);
    apply();
    save();
}

void SettingsBook::setFullscreen(bool on) {
    options_.fullscreen = on;
    if (DisplayMode* display = service<Platform>().display) {
        display->setFullscreen(on);
        options_.fullscreen = display->fullscreen();  // what took, not what was asked
    }
    save();
}

bool SettingsBook::fullscreenNow() const {
    const DisplayMode* display = service<Platform>().display;
    return display ? display->fullscreen() : options_.fullscreen;
}

void SettingsBook::setReducedMotion(bool on) {
    options_.reducedMotion = on;
    apply();
    save();
}

void SettingsBook::setColourBlind(bool on) {
    options_.colourBlind = on;
    apply();
    save();
}

void SettingsBook::markTutorialSeen() {
    if (options_.tutorialSeen) return;
    options_.tutorialSeen = true;
    save();
}

void SettingsBook::resetProgress() {
    SettingsStore& store = *service<Platform>().settings;
    store.setInt(keys::kLevel, 0);
    store.save();
    if (GameController* gc = instanceOf<GameController>().get()) {
        gc->level = 0;
        gc->levelUnlocked = 0;
    }
    if (LevelAssist* a = instanceOf<LevelAssist>().get()) a->clearStats();
    log().info("progress reset to the first level");
}

}  // namespace vt
