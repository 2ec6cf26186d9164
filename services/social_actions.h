#pragma once
// The social front: the rating prompt and the hooks the progression calls when it reports.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/behaviour.h"

namespace vt {

class socialActions final : public BehaviourBase<socialActions> {
public:
    static socialActions* instance;

    socialActions();
    void awake() override;
    void onDestroy() override;

    void RateUs();
    // Receives an achievement page address; no action.
    void postFBAchievement(const std::string& id);
    // Receives a score; no action, and the callback is never called.
    static void PostScore(int32_t score, std::function<void()> callback);

private:
    void AppRated(const std::string& obj);
};

}  // namespace vt
