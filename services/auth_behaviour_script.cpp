#include "services/auth_behaviour_script.h"

#include "engine/scene.h"
#include "common/require.h"
#include "platform/platform.h"

namespace vt {


namespace {

std::string nameAndId(const UserRef& u) {
    return u ? u->displayName + " (" + u->userId + ")" : std::string("(none)");
}

const char* trueFalse(bool v) { return v ? "True" : "False"; }

const char* kNotReady = "the identity service is not ready";

}  // namespace

void AuthBehaviourScript::awake() {
    // A second one in the game destroys its own object.
    if (!game().instances().claim(*this)) {
        scene().destroy(object());
        return;
    }
    log().info("AuthBehaviourScript Start()");
    require(service<Platform>().cloud, "cloud SDK")
        .checkAndFixDependencies(lifeline_.guard([this](DependencyStatus s) { dependenciesChecked(s); }));
    start(InitializeFirebase());
    start(CheckStatus());
}

void AuthBehaviourScript::onDestroy() {
    if (subscription_ && auth) auth->unsubscribeStateChanged(*subscription_);
    subscription_.reset();
    game().instances().release(*this);
}

void AuthBehaviourScript::dependenciesChecked(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        ready = true;
    } else {
        log().error("Could not resolve all Firebase dependencies: " + std::string(dependencyStatusName(status)));
    }
}

Routine AuthBehaviourScript::InitializeFirebase() {
    // Both change only by an answer of the services or the game's own set-up.
    while (!ready) co_await pollAgain();
    log().info("ready to auth");
    auth = service<Platform>().identity;
    while (!auth) {
        co_await pollAgain();
        auth = service<Platform>().identity;
    }
    subscription_ = auth->subscribeStateChanged(lifeline_.guard([this] { AuthStateChanged(); }));
    AuthStateChanged();
    if (std::optional<std::string> code = std::exchange(heldAuthCode_, std::nullopt)) PlayLinker(*code);

    float maxTimer = 5.0f;
    while (!auth->currentUser()) {
        maxTimer -= static_cast<float>(frameTime());
        if (maxTimer <= 0.0f) break;
        co_await nextFrame();
    }
    if (UserRef current = auth->currentUser()) {
        log().info("welcome back user -> " + current->userId);
    } else {
        auth->signInAnonymously(lifeline_.guard([this](const UserTaskResult& r) {
            if (r.status == TaskStatus::canceled) {
                log().error("SignInAnonymouslyAsync was canceled.");
            } else if (r.status == TaskStatus::faulted) {
                log().error("SignInAnonymouslyAsync encountered an error: " + r.error);
            } else {
                user = r.user;
                log().info("User signed in successfully: " + nameAndId(user));
            }
        }));
    }
}

void AuthBehaviourScript::AuthStateChanged() {
    if (!auth) return;
    UserRef current = auth->currentUser();
    if (current == user) return;
    bool signedIn = user != current && current != nullptr;
    if (!signedIn && user) log().info("Signed out " + user->userId);
    user = current;
    if (signedIn) log().info("Signed in " + user->userId);
}

Routine AuthBehaviourScript::CheckStatus() {
    PlayGamesPlatformEnable();
    co_await nextFrame();
    co_await nextFrame();
    Login();
    co_await nextFrame();
}

void AuthBehaviourScript::PlayGamesPlatformEnable() {
    GamesClientConfiguration config;
    config.requestServerAuthCode = true;
    config.forceRefreshAuthCode = false;
    GamesService& games = require(service<Platform>().games, "games service");
    games.initialize(config);
    games.setDebugLog(true);
    games.activate();
}

void AuthBehaviourScript::Login() {
    log().info("Login()");
    require(service<Platform>().games, "games service")
        .authenticate(lifeline_.guard([this](bool success, const std::string& result) {
            log().info(std::string("is user logged in: ") + trueFalse(success));
            if (!success) return;
            // A credential: it goes to the identity service and nowhere else.
            std::string code = require(service<Platform>().games, "games service").serverAuthCode();
            log().info("result: " + result);
            PlayLinker(code);
        }));
}

void AuthBehaviourScript::PlayLinker(const std::string& authCode) {
    log().info("PlayLinker");
    if (!auth) {
        // The dependency check has not finished (or failed): keep the code until the identity service is
        // there instead of reaching for a service that does not exist.
        log().info("PlayLinker: the identity service is not ready; the games sign-in waits for it");
        heldAuthCode_ = authCode;
        return;
    }
    UserRef current = auth->currentUser();
    if (!current)
        PlayAuthProvider(authCode);
    else if (current->isAnonymous)
        LinkGooglePlay(authCode);
}

void AuthBehaviourScript::PlayAuthProvider(const std::string& accessToken) {
    IdentityService* id = identity();
    if (!id) {
        log().error(std::string("[Play] SignInWithCredentialAsync encountered an error: ") + kNotReady);
        return;
    }
    id->signInWithCredential(IdentityService::gamesCredential(accessToken),
                             lifeline_.guard([this](const UserTaskResult& r) {
                                 if (r.status == TaskStatus::canceled)
                                     log().error("[Play] SignInWithCredentialAsync was canceled.");
                                 else if (r.status == TaskStatus::faulted)
                                     log().error("[Play] SignInWithCredentialAsync encountered an error: " + r.error);
                                 else
                                     log().info("[Play] User signed in successfully: " + nameAndId(r.user));
                             }));
}

void AuthBehaviourScript::linkCompleted(const UserTaskResult& r) {
    if (r.status == TaskStatus::canceled) {
        log().error("LinkWithCredentialAsync was canceled.");
    } else if (r.status == TaskStatus::faulted) {
        log().error("LinkWithCredentialAsync encountered an error: " + r.error);
    } else {
        user = r.user;
        log().info("Credentials successfully linked to Firebase user: " + nameAndId(user));
    }
}

void AuthBehaviourScript::LinkGooglePlay(const std::string& googleAccessToken) {
    Credential credential = IdentityService::gamesCredential(googleAccessToken);
    log().info("credential provider is " + credential.providerId);
    IdentityService* id = identity();
    if (!id) {
        log().error(std::string("LinkWithCredentialAsync encountered an error: ") + kNotReady);
        return;
    }
    id->linkWithCredential(credential, lifeline_.guard([this](const UserTaskResult& r) { linkCompleted(r); }));
}

void AuthBehaviourScript::LinkOrCreateFacebook(const std::string& accesToken) {
    IdentityService* id = identity();
    UserRef current = id ? id->currentUser() : nullptr;
    if (!current) {
        FacebookAuthProvider(accesToken);
        return;
    }
    if (!current->isAnonymous)
        for (const ProviderInfo& p : current->providerData)
            if (p.providerId == IdentityService::kSocialProviderId) return;
    LinkFacebook(accesToken);
}

void AuthBehaviourScript::FacebookAuthProvider(const std::string& accessToken) {
    Credential credential = IdentityService::socialCredential(accessToken);
    IdentityService* id = identity();
    if (!id) {
        log().error(std::string("[facebook] SignInWithCredentialAsync encountered an error: ") + kNotReady +
                    " using credential " + credential.providerId);
        return;
    }
    // Only the provider id is kept for the completion: the token itself is not needed there.
    id->signInWithCredential(credential,
                             lifeline_.guard([this, provider = credential.providerId](const UserTaskResult& r) {
                                 if (r.status == TaskStatus::canceled)
                                     log().error("[facebook] SignInWithCredentialAsync was canceled.");
                                 else if (r.status == TaskStatus::faulted)
                                     log().error("[facebook] SignInWithCredentialAsync encountered an error: " +
                                                 r.error + " using credential " + provider);
                                 else
                                     log().info("[facebook] User signed in successfully: " + nameAndId(r.user));
                             }));
}

void AuthBehaviourScript::LinkFacebook(const std::string& accessToken) {
    IdentityService* id = identity();
    if (!id) {
        log().error(std::string("LinkWithCredentialAsync encountered an error: ") + kNotReady);
        return;
    }
    id->linkWithCredential(IdentityService::socialCredential(accessToken),
                           lifeline_.guard([this](const UserTaskResult& r) { linkCompleted(r); }));
}

void AuthBehaviourScript::CustomProvider(const std::string& custom_token) {
    IdentityService* id = identity();
    if (!id) {
        log().error(std::string("SignInWithCustomTokenAsync encountered an error: ") + kNotReady);
        return;
    }
    id->signInWithCustomToken(custom_token, lifeline_.guard([this](const UserTaskResult& r) {
        if (r.status == TaskStatus::canceled)
            log().error("SignInWithCustomTokenAsync was canceled.");
        else if (r.status == TaskStatus::faulted)
            log().error("SignInWithCustomTokenAsync encountered an error: " + r.error);
        else
            log().info("User signed in successfully: " + nameAndId(r.user));
    }));
}

}  // namespace vt
