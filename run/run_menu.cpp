#include "run/run_menu.h"

#include <string>

#include "common/messages.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "common/log.h"
#include "run/ground_manager.h"
#include "run/player_controller.h"

namespace vt {

namespace {
std::string turns(int n) { return n == 1 ? "1 turn" : std::to_string(n) + " turns"; }
}  // namespace

RunMenu::RunMenu() {
    bindOperation("back", &RunMenu::back);
    bindOperation("retry", &RunMenu::retry);
}

void RunMenu::awake() {
    if (lostPanel) lostPanel->setActive(false);
}

void RunMenu::back() {
    if (asked_) return;
    asked_ = true;
    log().info("run: left after " + turns(playerController ? playerController->acceptedTaps : 0));
    if (onBack) onBack();
}

void RunMenu::retry() {
    if (asked_) return;
    asked_ = true;
    log().info("run: retry");
    if (onRetry) onRetry();
}

bool RunMenu::lostPanelShown() const { return lostPanel && lostPanel->activeInHierarchy(); }

void RunMenu::update() {
    if (input().backKeyDown()) back();
    int taps = playerController ? playerController->acceptedTaps : 0;
    bool ready = groundManager && groundManager->finishMoveGround;
    if (scoreLabel) scoreLabel->text = std::to_string(taps);
    if (hintLabel) {
        hintLabel->text = ready ? tr("TAP TO TURN") : tr("GET READY");
        hintLabel->setEnabled(taps == 0 && !PlayerController::gameOver(game()));
    }
    if (PlayerController::gameOver(game()) && lostAt_ < 0) {
        lostAt_ = time();
        log().info("run: lost after " + turns(taps));
    }
    if (lostAt_ >= 0 && lostPanel && !lostPanel->activeSelf() && time() + Scene::kTimeTolerance >= lostAt_ + lostPanelDelay) {
        if (lostScore) lostScore->text = fill(trn("{1} TURN", "{1} TURNS", static_cast<unsigned long>(taps)), taps);
        lostPanel->setActive(true);
    }
    if (lostAt_ >= 0 && lostPanel && !lostPanel->activeSelf()) scene().wakeAt(lostAt_ + lostPanelDelay);
}

}  // namespace vt
