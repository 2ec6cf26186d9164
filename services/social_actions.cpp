#include "services/social_actions.h"

#include "common/require.h"
#include "engine/scene.h"
#include "levelplay/game_config.h"
#include "levelplay/stored_keys.h"
#include "services/share_components.h"

namespace vt {

socialActions* socialActions::instance = nullptr;

socialActions::socialActions() : baseurl(config::kInviteLink) {
    bindOperation("RateUs", &socialActions::RateUs);
    bindOperation("OpenPrivacy", &socialActions::OpenPrivacy);
    bindOperation("inviteAFriend", static_cast<void (socialActions::*)()>(&socialActions::inviteAFriend));
}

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

void socialActions::inviteAFriend(const std::string&) {
    SendInvite("Join me on Voxtangle", "Awesome blocks puzzle game", "Beat my best score!", baseurl);
    require(platform().analytics, "analytics").record("invitingfriends", {{"from", "nologin"}});
}

void socialActions::SendInvite(const std::string&, const std::string& message, const std::string& calltoaction,
                               const std::string& deeplinkurl) {
    require(platform().eventLog, "event log").logEvent(EventLog::kShareEvent);
    require(platform().share, "share sheet").shareText(message + "\n" + calltoaction + "\n" + deeplinkurl, true, kChooserTitle);
}

void socialActions::Share(const std::string&, const std::string&, const std::string&) {
    // Looked up first: without a component there is nothing to share, and no share event is recorded.
    TextShare* text = firstLive<TextShare>(scene());
    if (!text) {
        log().error("share: no text-share component in the scene");
        return;
    }
    require(platform().eventLog, "event log").logEvent(EventLog::kShareEvent);
    require(platform().share, "share sheet").shareText(text->text, true, kChooserTitle);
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

void socialActions::OpenPrivacy() { require(platform().urls, "URL opener").open(config::kPrivacyPageUrl); }

void socialActions::postFBAchievement(const std::string&) {}

void socialActions::PostScore(int32_t, std::function<void()>) {}

}  // namespace vt
