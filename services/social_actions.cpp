#include "services/social_actions.h"

#include "common/require.h"
#include "engine/scene.h"
#include "levelplay/stored_keys.h"

namespace vt {

socialActions* socialActions::instance = nullptr;

socialActions::socialActions() { bindOperation("RateUs", &socialActions::RateUs); }

void socialActions::awake() {
    if (instance && instance != this) {
        scene().destroy(object());
        return;
    }
    instance = this;
}

void socialActions::onDestroy() {
    if (instance == this) instance = nullptr;
}

void socialActions::RateUs() {
    require(platform().eventLog, "event log").logEvent("APPRATED");
    RatePromptTexts texts{"Rate This App", "Please take a moment to rate this App", "Rate Now", "Later", "No, Thanks", ""};
    Scene* sc = &scene();
    ObjectId self = object().id();
    require(platform().ratePrompt, "rate prompt").show(texts, [sc, self](std::string result) {
        if (SceneObject* o = sc->findById(self))
            if (auto* s = o->get<socialActions>()) s->AppRated(result);
    });
}

void socialActions::AppRated(const std::string& obj) {
    if (!obj.empty() && obj == "2") require(platform().prefs, "plain settings").setString(keys::kAppRated, "true");
}

void socialActions::postFBAchievement(const std::string&) {}

void socialActions::PostScore(int32_t, std::function<void()>) {}

}  // namespace vt
