#pragma once
// The identity service on a desktop, kept in an SQLite file of the data folder (identity.db): users,
// the provider accounts linked to them (one provider account belongs to at most one user) and the
// signed-in session, which the next start restores.
//
// Credentials are verified before anything is stored: a games auth code with the games service that
// issued it, a social access token and a custom token by their Ed25519 signature against the configured
// public key. Without a key, tokens are refused.
//
// The file is touched only on the service worker; the current user and the subscribers live on the main
// thread, and every answer (and state change) comes back through the worker, on the main thread.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/identity_service.h"
#include "platform/local/local_games_service.h"
#include "platform/local/service_worker.h"
#include "platform/local/signed_token.h"
#include "platform/local/sqlite_db.h"
#include "common/log.h"

namespace vt {

class LocalIdentityService final : public IdentityService {
public:
    LocalIdentityService(Log& log, ServiceWorker& worker, LocalGamesService& games,
                         std::optional<TokenPublicKey> tokenKey, std::function<int64_t()> unixNow = {});
    // Main thread: opens the file and starts restoring the last session. False when the file cannot be
    // used this session (it is kept as it is): sign-ins then fail.
    bool open(const std::filesystem::path& file);

    UserRef currentUser() const override { return current_; }
    SubscriptionId subscribeStateChanged(std::function<void()> handler) override;
    void unsubscribeStateChanged(SubscriptionId id) override;
    void signInAnonymously(UserDone done) override;
    void signInWithCredential(const Credential& credential, UserDone done) override;
    void signInWithCustomToken(const std::string& token, UserDone done) override;
    void linkWithCredential(const Credential& credential, UserDone done) override;

private:
    struct Account {
        std::string provider;
        std::string id;
        std::string name;
    };
    struct Outcome {
        UserTaskResult result;
        bool signIn = false;  // a sign-in (tells the subscribers); otherwise a link
    };
    // Worker thread.
    std::optional<Account> verify(const Credential& credential, std::string& error);
    UserRef loadUser(const std::string& id);
    Outcome signInAccount(const Account& account);
    Outcome startSession(const std::string& userId);
    // Main thread.
    void finish(UserDone done, Outcome outcome);
    void setCurrent(UserRef user);

    Log& log_;
    ServiceWorker& worker_;
    LocalGamesService& games_;
    const std::optional<TokenPublicKey> tokenKey_;
    std::function<int64_t()> unixNow_;
    SqliteDb db_;  // worker only

    UserRef current_;
    std::vector<std::pair<SubscriptionId, std::function<void()>>> handlers_;
    SubscriptionId nextId_ = 1;
};

}  // namespace vt
