#pragma once
// An identity service for tests: the test decides who is signed in and how each sign-in or link ends.
// Every call is kept with its credential; answers wait until the test gives them.
#include <functional>
#include <string>
#include <vector>

#include "platform/identity_service.h"

namespace vt {

class RecordingIdentityService final : public IdentityService {
public:
    struct Call {
        std::string kind;  // "anonymous", "credential", "customToken", "link"
        Credential credential;
        UserDone done;
    };

    UserRef currentUser() const override { return current; }
    SubscriptionId subscribeStateChanged(std::function<void()> handler) override;
    void unsubscribeStateChanged(SubscriptionId id) override;
    void signInAnonymously(UserDone done) override { add("anonymous", {}, std::move(done)); }
    void signInWithCredential(const Credential& c, UserDone done) override {
        add("credential", c, std::move(done));
    }
    void signInWithCustomToken(const std::string& token, UserDone done) override {
        add("customToken", {"custom", token}, std::move(done));
    }
    void linkWithCredential(const Credential& c, UserDone done) override {
        add("link", c, std::move(done));
    }

    // Makes user the current one and tells the subscribers, as a sign-in does.
    void setCurrentUser(UserRef user);
    // Ends the oldest waiting call. A success makes its user current (telling the subscribers for a
    // sign-in, not for a link) before the completion runs.
    void succeedNext(UserRef user);
    void failNext(TaskStatus status, const std::string& error);
    size_t pendingCalls() const { return calls.size(); }
    size_t subscriberCount() const { return handlers.size(); }

    UserRef current;
    std::vector<Call> calls;  // waiting, oldest first
    std::vector<std::string> kinds;  // every call made, in order

private:
    void add(std::string kind, Credential c, UserDone done) {
        kinds.push_back(kind);
        calls.push_back({std::move(kind), std::move(c), std::move(done)});
    }
    Call takeNext();
    std::vector<std::pair<SubscriptionId, std::function<void()>>> handlers;
    SubscriptionId nextId = 1;
};

inline UserRef makeUser(std::string id, std::string name, bool anonymous, std::vector<std::string> providers = {}) {
    auto u = std::make_shared<IdentityUser>();
    u->userId = std::move(id);
    u->displayName = std::move(name);
    u->isAnonymous = anonymous;
    for (auto& p : providers) u->providerData.push_back({std::move(p)});
    return u;
}

}  // namespace vt
