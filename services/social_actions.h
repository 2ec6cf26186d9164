#pragma once
// The social front: invitations through the share sheet, the configured text share, the rating prompt and
// the privacy page, and the hooks the progression calls when it reports.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/behaviour.h"

namespace vt {

class socialActions final : public BehaviourBase<socialActions> {
public:
    static constexpr const char* kChooserTitle = "Select App To Share With";

    socialActions();
    void awake() override;
    void onDestroy() override;

    void inviteAFriend() { inviteAFriend(""); }
    void inviteAFriend(const std::string& urlparam);
    // Shares the text of the scene's text-share component; the arguments are not used.
    void Share(const std::string& title = {}, const std::string& caption = {}, const std::string& description = {});
    void RateUs();
    void OpenPrivacy();
    // Receives an achievement page address; no action.
    void postFBAchievement(const std::string& id);
    // Receives a score; no action, and the callback is never called.
    static void PostScore(int32_t score, std::function<void()> callback);

    int dependency() const { return dependencyStatus; }

private:
    void setUp();
    void SendInvite(const std::string& title, const std::string& message, const std::string& calltoaction,
                    const std::string& deeplinkurl);
    void AppRated(const std::string& obj);

    int dependencyStatus = 7;  // UnavailableOther until the cloud SDK has been checked
    std::string baseurl;       // the link invitations carry
};

// The reduced social behaviour: the same start-up and the same invitation record, but nothing is sent and
// nothing is shown.
class FBActions final : public BehaviourBase<FBActions> {
public:

    FBActions();
    void awake() override;
    void onDestroy() override;

    void inviteAFriend() { inviteAFriend(""); }
    void inviteAFriend(const std::string& urlparam);
    // Of the same shape as socialActions', without effect: no prompt, nothing sent.
    void RateUs() {}

    int dependency() const { return dependencyStatus; }

private:
    void SendInvite(const std::string&, const std::string&, const std::string&, const std::string&) {}

    int dependencyStatus = 7;
    std::string baseurl;  // the store page
};

// Shared start-up of the two social behaviours: "starting FBActions" on standard output, then the cloud
// SDK's dependency check; when it fails, a repair and a second check. ready runs once the SDK is
// Available; status receives every check's result. The repair answers in a later frame, when self
// or its whole scene may be gone: guard wraps that answer so it is then dropped (self's whileAlive).
using AnswerGuard = std::function<std::function<void()>(std::function<void()>)>;
void checkCloudForSocial(Behaviour& self, int& status, std::function<void()> ready, const AnswerGuard& guard);

}  // namespace vt
