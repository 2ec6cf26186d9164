#include "services/social_actions.h"

#include "common/require.h"
#include "engine/scene.h"
#include "levelplay/game_config.h"
#include "levelplay/stored_keys.h"
#include "services/share_components.h"

namespace vt {

socialActions* socialActions::instance = nullptr;
FBActions* FBActions::instance = nullptr;

void checkCloudForSocial(Behaviour& self, int& status, std::function<void()> ready) {
    if (Console* out = self.platform().console) out->write("starting FBActions");
    CloudSdk& cloud = require(self.platform().cloud, "cloud SDK");
    DependencyStatus now = cloud.checkDependencies();
    status = static_cast<int>(now);
    if (now == DependencyStatus::Available) {
        ready();
        return;
    }
    // The answer comes on the main thread in a later frame; the behaviour may be gone by then.
    Scene* sc = &self.scene();
    ObjectId id = self.object().id();
    int* statusp = &status;
    CloudSdk* cloudp = &cloud;
    Log* logp = &self.log();
    cloud.fixDependencies([sc, id, statusp, cloudp, logp, ready = std::move(ready)] {
        if (!sc->findById(id)) return;
        DependencyStatus after = cloudp->checkDependencies();
        *statusp = static_cast<int>(after);
        if (after == DependencyStatus::Available)
            ready();
        else
            logp->error("Could not resolve all Firebase dependencies: " + std::string(dependencyStatusName(after)));
    });
}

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
    checkCloudForSocial(*this, dependencyStatus, [this] { setUp(); });
}

void socialActions::setUp() {
    log().info("Setting up firebase...");
    log().info("Invites initialized");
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
    require(platform().ratePrompt, "rate prompt").show(texts, whileAlive([this](std::string result) { AppRated(result); }));
}

void socialActions::AppRated(const std::string& obj) {
    if (!obj.empty() && obj == "2") require(platform().prefs, "plain settings").setString(keys::kAppRated, "true");
}

void socialActions::OpenPrivacy() { require(platform().urls, "URL opener").open(config::kPrivacyPageUrl); }

FBActions::FBActions() : baseurl(config::kStorePageUrl) {
    bindOperation("inviteAFriend", static_cast<void (FBActions::*)()>(&FBActions::inviteAFriend));
}

void FBActions::awake() {
    if (instance && instance != this) {
        scene().destroy(object());
        return;
    }
    instance = this;
    checkCloudForSocial(*this, dependencyStatus, [] {});
}

void FBActions::onDestroy() {
    if (instance == this) instance = nullptr;
}

void FBActions::inviteAFriend(const std::string&) {
    require(platform().analytics, "analytics").record("invitingfriends", {{"from", "nologin"}});
}

void socialActions::postFBAchievement(const std::string&) {}

void socialActions::PostScore(int32_t, std::function<void()>) {}

}  // namespace vt
