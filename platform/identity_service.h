#pragma once
// The cloud SDK's identity service: who the player is, across devices and runs.
//
// A user object stands for one state of one account: the service hands out a new object whenever the
// account changes (a sign-in, a link), so comparing the pointers tells whether anything changed.
// Every sign-in and link answers later, on the main thread, at the start of a frame, as canceled,
// faulted (with an error text) or succeeded (with the resulting user).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vt {

struct ProviderInfo {
    std::string providerId;
};

struct IdentityUser {
    std::string userId;
    std::string displayName;  // may be empty
    bool isAnonymous = false;
    std::vector<ProviderInfo> providerData;
};

using UserRef = std::shared_ptr<const IdentityUser>;

// Proof of an outside account. The secret is a credential: never log it; the provider id may be shown.
struct Credential {
    std::string providerId;
    std::string secret;
};

enum class TaskStatus { canceled, faulted, succeeded };

struct UserTaskResult {
    TaskStatus status = TaskStatus::faulted;
    std::string error;  // faulted: what went wrong (never a credential)
    UserRef user;       // succeeded: the resulting user
};

class IdentityService {
public:
    using UserDone = std::function<void(const UserTaskResult&)>;
    using SubscriptionId = int;

    // The identity service's own identifiers of the providers it knows.
    static constexpr const char* kGamesProviderId = "gamesservice";
    static constexpr const char* kSocialProviderId = "socialnetwork";

    virtual ~IdentityService() = default;

    // The signed-in user, or null.
    virtual UserRef currentUser() const = 0;
    // The handler runs on the main thread whenever a user signs in or out, the restored sign-in of an
    // earlier run included.
    virtual SubscriptionId subscribeStateChanged(std::function<void()> handler) = 0;
    virtual void unsubscribeStateChanged(SubscriptionId id) = 0;

    virtual void signInAnonymously(UserDone done) = 0;
    virtual void signInWithCredential(const Credential& credential, UserDone done) = 0;
    virtual void signInWithCustomToken(const std::string& token, UserDone done) = 0;
    // Adds the credential's account to the current user (an anonymous user stops being anonymous).
    virtual void linkWithCredential(const Credential& credential, UserDone done) = 0;

    static Credential gamesCredential(const std::string& serverAuthCode) {
        return {kGamesProviderId, serverAuthCode};
    }
    static Credential socialCredential(const std::string& accessToken) { return {kSocialProviderId, accessToken}; }
};

}  // namespace vt
