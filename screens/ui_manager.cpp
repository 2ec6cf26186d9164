#include "screens/ui_manager.h"

#include "common/require.h"
#include "engine/scene.h"
#include "levelplay/game_controller.h"
#include "run/player_controller.h"
#include "platform/platform.h"

namespace vt {


namespace {
void show(const Ref<SceneObject>& o, bool on) { require(o, "screen object").setActive(on); }
void show(const Ref<Image>& i, bool on) { require(i, "screen image").setEnabled(on); }
}  // namespace

UIManager::UIManager() {
    bindOperation("EnableButton", &UIManager::EnableButton);
    bindOperation("setStartMode", &UIManager::setStartMode);
    bindOperation("ReplayButton", &UIManager::ReplayButton);
    bindOperation("SoundClick", &UIManager::SoundClick);
    bindOperation("showLeaderBoard", &UIManager::showLeaderBoard);
    bindOperation("setGameMode", &UIManager::setGameMode);
    bindOperation("quitPressed", &UIManager::quitPressed);
}

void UIManager::awake() {
    // The first screen manager of the game is the one; a later one registers nothing.
    if (game().instances().claim(*this)) game().instances().claimAs<ScreenModes>(*this, object());
    show(muteButton, false);
    show(unMuteButton, false);
    show(leaderBoardButton, false);
    show(playButton, true);
    quitButtonText = quitButton ? quitButton->findInChildren<TextLabel>() : nullptr;
    invoke("EnableButton", 1.5);
}

void UIManager::onDestroy() {
    game().instances().release(*this);
    game().instances().release<ScreenModes>(*this);
}

void UIManager::click() { require(service<Platform>().sound, "sound player").play("hitButton", true, 1.0f); }

void UIManager::EnableButton() {
    bool muted = require(service<Platform>().sound, "sound player").isMuted();
    show(muteButton, muted);
    show(unMuteButton, !muted);
    show(leaderBoardButton, true);
}

void UIManager::setStartMode() {
    invoke("EnableButton", 1.5);
    show(playButton, true);
    show(logo, true);
    show(levelEndPanel, false);
}

void UIManager::setMenuMode(bool v) { show(levelEndPanel, v); }

void UIManager::PlayButton(int gametype) {
    click();
    show(logo, false);
    show(introanim, false);
    start(disableButton(playButton.get()));
    GameController* gc = instanceOf<GameController>().get();
    switch (gametype) {
    case 0: require(gc, "game controller").initeLevel(); break;
    case 1: require(gc, "game controller").weeklyLevel(); break;
    case 2: require(gc, "game controller").dailyLevel(); break;
    default: break;
    }
}

Routine UIManager::disableButton(SceneObject* b) {
    ObjectId id = require(b, "button").id();
    co_await seconds(0.4);
    if (SceneObject* o = scene().findById(id)) o->setActive(false);
}

void UIManager::ReplayButton() {
    click();
    require(instanceOf<GameController>(), "game controller").initeLevel();
}

void UIManager::SoundClick() {
    SoundPlayer& sound = require(service<Platform>().sound, "sound player");
    bool mutedNow = sound.isMuted();
    show(unMuteButton, mutedNow);
    show(muteButton, !mutedNow);
    sound.toggleMute();
    click();
}

void UIManager::showLeaderBoard() { require(service<Platform>().games, "games service").showLeaderboard(); }

void UIManager::update() {
    if (GameController* gc = instanceOf<GameController>().get()) {
        controllerMissing_ = false;
        if (quitButton) {
            quitButton->setActive(gc->isPlaying);
            if (quitButtonText) quitButtonText->text = gc->isPlaying ? "BACK" : "QUIT";  // fixed wording
        }
    } else if (!controllerMissing_) {
        // Said once, not in every frame, until a controller registers again.
        controllerMissing_ = true;
        log().error("update of " + object().name() + ": missing game controller");
    }
    if (PlayerController::gameOver(game())) invoke("EnableButton", 1.5);
}

}  // namespace vt
