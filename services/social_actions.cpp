#include "services/social_actions.h"

#include "common/require.h"
#include "engine/scene.h"
#include "levelmodel/game_config.h"
#include "levelmodel/stored_keys.h"
#include "services/share_components.h"
#include "platform/platform.h"

namespace vt {


void checkCloudForSocial(Behaviour& self, int& status, std::function<void()> ready, const AnswerGuard& guard) {
    if (Console* out = self.service<Platform>().console) out->write("starting FBActions");
    CloudSdk& cloud = require(self.service<Platform>().cloud, "cloud SDK");
    DependencyStatus now = cloud.checkDependencies();
    status = static_cast<int>(now);
    if (now == DependencyStatus::Available) {
        ready();
        return;
    }
    // Runs only while self lives, so self, its status field and its platform are still there.
    cloud.fixDependencies(guard([&self, &status, ready = std::move(ready)] {
        CloudSdk& sdk = require(self.service<Platform>().cloud, "cloud SDK");
        DependencyStatus after = sdk.checkDependencies();
        status = static_cast<int>(after);
        if (after == DependencyStatus::Available)
            ready();
        else
            self.log().error("Could not resolve all Firebase dependencies: " + std::string(dependencyStatusName(after)));
    }));
}

socialActions::socialActions() : baseurl(config::kInviteLink) {
    bindOperation("RateUs", &socialActions::RateUs);
    bindOperation("OpenPrivacy", &socialActions::OpenPrivacy);
    bindOperation("inviteAFriend", static_cast<void (socialActions::*)()>(&socialActions::inviteAFriend));
}

void socialActions::awake() {
    // A second one in the game destroys its own object.
    if (!game().instances().claim(*this)) {
        scene().destroy(object());
        return;
    }
    checkCloudForSocial(*this, dependencyStatus, [this] { setUp(); },
                        [this](std::function<void()> answer) { return std::function<void()>(whileAlive(std::move(answer))); });
}

void socialActions::setUp() {
    log().info("Setting up firebase...");
    log().info("Invites initialized");
}

void socialActions::onDestroy() {
    game().instances().release(*this);
}

void socialActions::inviteAFriend(const std::string&) {
    SendInvite("Join me on Voxtangle", "Awesome blocks puzzle game", "Beat my best score!", baseurl);
    require(service<Platform>().analytics, "analytics").record("invitingfriends", {{"from", "nologin"}});
}

void socialActions::SendInvite(const std::string&, const std::string& message, const std::string& calltoaction,
                               const std::string& deeplinkurl) {
    require(service<Platform>().eventLog, "event log").logEvent(EventLog::kShareEvent);
    require(service<Platform>().share, "share sheet").shareText(message + "\n" + calltoaction + "\n" + deeplinkurl, true, kChooserTitle);
}

void socialActions::Share(const std::string&, const std::string&, const std::string&) {
    // Looked up first: without a component there is nothing to share, and no share event is recorded.
    TextShare* text = firstLive<TextShare>(scene());
    if (!text) {
        log().error("share: no text-share component in the scene");
        return;
    }
    require(service<Platform>().eventLog, "event log").logEvent(EventLog::kShareEvent);
    require(service<Platform>().share, "share sheet").shareText(text->text, true, kChooserTitle);
}

void socialActions::RateUs() {
    require(service<Platform>().eventLog, "event log").logEvent("APPRATED");
    RatePromptTexts texts{"Rate This App", "Please take a moment to rate this App", "Rate Now", "Later", "No, Thanks", ""};
    require(service<Platform>().ratePrompt, "rate prompt").show(texts, whileAlive([this](std::string result) { AppRated(result); }));
}

void socialActions::AppRated(const std::string& obj) {
    if (!obj.empty() && obj == "2") require(service<Platform>().prefs, "plain settings").setString(keys::kAppRated, "true");
}

void socialActions::OpenPrivacy() { require(service<Platform>().urls, "URL opener").open(config::kPrivacyPageUrl); }

FBActions::FBActions() : baseurl(config::kStorePageUrl) {
    bindOperation("inviteAFriend", static_cast<void (FBActions::*)()>(&FBActions::inviteAFriend));
}

void FBActions::awake() {
    // A second one in the game destroys its own object.
    if (!game().instances().claim(*this)) {
        scene().destroy(object());
        return;
    }
    checkCloudForSocial(*this, dependencyStatus, [] {},
                        [this](std::function<void()> answer) { return std::function<void()>(whileAlive(std::move(answer))); });
}

void FBActions::onDestroy() {
    game().instances().release(*this);
}

void FBActions::inviteAFriend(const std::string&) {
    require(service<Platform>().analytics, "analytics").record("invitingfriends", {{"from", "nologin"}});
}

void socialActions::postFBAchievement(const std::string&) {}

void socialActions::PostScore(int32_t, std::function<void()>) {}

}  // namespace vt
