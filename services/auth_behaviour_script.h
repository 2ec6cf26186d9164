#pragma once
// Brings the player online at start: checks the cloud SDK, restores or makes an identity (anonymous
// after 5 s with nobody signed in), activates the games service and signs the local player in, then
// turns the games sign-in into an identity: a sign-in when nobody is signed in, a link when the player
// is anonymous.
//
// Every answer of the services arrives on the main thread and is guarded by a lifeline, so none reaches
// a destroyed behaviour; the state-changed subscription ends with the behaviour.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "platform/cloud_sdk.h"
#include "platform/identity_service.h"
#include "common/lifeline.h"

namespace vt {

class AuthBehaviourScript final : public BehaviourBase<AuthBehaviourScript> {
public:

    AuthBehaviourScript() = default;
    // A copy (a template copied into the scene) has its own lifeline and nothing of the original's state.
    AuthBehaviourScript(const AuthBehaviourScript& other) : BehaviourBase<AuthBehaviourScript>(other) {}

    void awake() override;
    void onDestroy() override;

    void PlayGamesPlatformEnable();
    void Login();
    void PlayAuthProvider(const std::string& accessToken);
    void LinkGooglePlay(const std::string& googleAccessToken);
    void LinkOrCreateFacebook(const std::string& accesToken);
    void FacebookAuthProvider(const std::string& accessToken);
    void LinkFacebook(const std::string& accessToken);
    void CustomProvider(const std::string& custom_token);

private:
    Routine InitializeFirebase();
    Routine CheckStatus();
    void AuthStateChanged();
    void PlayLinker(const std::string& authCode);
    void dependenciesChecked(DependencyStatus status);
    void linkCompleted(const UserTaskResult& r);
    // The identity service once obtained, or null (an operation then fails with its own message).
    IdentityService* identity() const { return auth; }

    UserRef user;
    bool ready = false;
    IdentityService* auth = nullptr;

    std::optional<IdentityService::SubscriptionId> subscription_;
    // A games sign-in that succeeded before the identity service was there; used once it is.
    std::optional<std::string> heldAuthCode_;
    Lifeline lifeline_;
};

}  // namespace vt
