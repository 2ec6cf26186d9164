#include "run/run_menu.h"

#include <nlohmann/json.hpp>
#include <string>

#include "common/messages.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "common/log.h"
#include "run/ground_manager.h"
#include "platform/document_store.h"
#include "platform/platform.h"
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
    loadBest();
}

TextResult<int> RunMenu::parseBest(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return TextResult<int>::failure("the best run is not a JSON object");
    if (!j.contains("best")) return TextResult<int>::success(0);
    const auto& v = j["best"];
    if (!v.is_number_integer() || v < 0 || v > 1'000'000'000) return TextResult<int>::failure("\"best\" is not a count of turns");
    return TextResult<int>::success(v.get<int>());
}

void RunMenu::loadBest() {
    DocumentStore* docs = service<Platform>().documents;
    if (!docs) return;
    std::optional<std::string> text = docs->load("run");
    if (!text) return;
    TextResult<int> parsed = parseBest(*text);
    if (!parsed) {
        log().error("best run: " + parsed.error() + "; kept aside, starting afresh");
        docs->setAside("run");
        return;
    }
    best_ = parsed.value();
}

void RunMenu::recordRun(int taps) {
    newBest_ = taps > best_;
    if (!newBest_) return;
    best_ = taps;
    if (DocumentStore* docs = service<Platform>().documents) docs->save("run", nlohmann::json{{"best", best_}}.dump() + "\n");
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
        recordRun(taps);
    }
    if (lostAt_ >= 0 && lostPanel && !lostPanel->activeSelf() && time() + Scene::kTimeTolerance >= lostAt_ + lostPanelDelay) {
        if (lostScore) lostScore->text = fill(trn("{1} TURN", "{1} TURNS", static_cast<unsigned long>(taps)), taps);
        if (bestScore)
            bestScore->text = newBest_ && taps > 0 ? std::string(tr("NEW BEST!"))
                                                   : fill(trn("BEST {1} TURN", "BEST {1} TURNS", static_cast<unsigned long>(best_)), best_);
        lostPanel->setActive(true);
    }
    if (lostAt_ >= 0 && lostPanel && !lostPanel->activeSelf()) scene().wakeAt(lostAt_ + lostPanelDelay);
}

}  // namespace vt
