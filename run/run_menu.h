#pragma once
// The run's own screen: the score (accepted taps), a hint until the first tap, the lost-run panel
// with RETRY and the best run, and leaving by BACK or the back key. What leaving and retrying do is
// the scene's business (onBack, onRetry); each is asked for once. The best run is kept in the
// document "run", {"best": <turns>}.
#include <functional>
#include <string_view>

#include "common/text_result.h"

#include "engine/behaviour.h"
#include "engine/object_ref.h"

namespace vt {

class GroundManager;
class PlayerController;
class TextLabel;

class RunMenu final : public BehaviourBase<RunMenu> {
public:
    Ref<PlayerController> playerController;
    Ref<GroundManager> groundManager;
    Ref<TextLabel> scoreLabel;
    Ref<TextLabel> hintLabel;
    Ref<SceneObject> lostPanel;  // shown lostPanelDelay seconds after the run is lost
    Ref<TextLabel> lostScore;
    Ref<TextLabel> bestScore;  // on the lost panel: the best run, this one included
    double lostPanelDelay = 1.0;  // the shrink of the strip is seen first
    std::function<void()> onBack;
    std::function<void()> onRetry;

    RunMenu();
    void awake() override;
    void update() override;
    void back();
    void retry();

    bool lostPanelShown() const;
    int bestRun() const { return best_; }

    // The best run of the document "run"; a message on a text that is not one.
    static TextResult<int> parseBest(std::string_view text);

private:
    void loadBest();
    void recordRun(int taps);
    int best_ = 0;
    bool newBest_ = false;
    double lostAt_ = -1;  // game time the lost run was first seen
    bool asked_ = false;
};

}  // namespace vt
