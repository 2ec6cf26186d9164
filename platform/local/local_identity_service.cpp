#include "platform/local/local_identity_service.h"

#include <sodium.h>

#include <chrono>
#include <memory>

namespace vt {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS user (id TEXT PRIMARY KEY, name TEXT NOT NULL, anonymous INTEGER NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS provider (provider TEXT NOT NULL, account TEXT NOT NULL, user TEXT NOT NULL,
  PRIMARY KEY (provider, account));
CREATE TABLE IF NOT EXISTS session (slot INTEGER PRIMARY KEY CHECK (slot = 0), user TEXT NOT NULL);
)";

std::string newUserId() {
    unsigned char raw[14];
    randombytes_buf(raw, sizeof raw);
    char hex[sizeof raw * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
    return hex;
}

UserTaskResult faulted(std::string why) { return {TaskStatus::faulted, std::move(why), nullptr}; }

}  // namespace

LocalIdentityService::LocalIdentityService(Log& log, ServiceWorker& worker, LocalGamesService& games,
                                           std::optional<TokenPublicKey> tokenKey, std::function<int64_t()> unixNow)
    : log_(log), worker_(worker), games_(games), tokenKey_(tokenKey), unixNow_(std::move(unixNow)) {
    if (sodium_init() < 0) log_.error("identity service: the random source is not available");
    if (!unixNow_)
        unixNow_ = [] {
            return static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
}

bool LocalIdentityService::open(const std::filesystem::path& file) {
    db_.setCancel(&worker_.cancelled());
    const bool opened = db_.open(file, kSchema, log_);
    worker_.submit([this]() -> ServiceWorker::Answer {
        auto rows = db_.query("SELECT user FROM session WHERE slot = 0");
        UserRef restored = rows && !rows->empty() ? loadUser(sqlText(rows->front()[0])) : nullptr;
        return [this, restored] {
            if (restored) setCurrent(restored);
        };
    });
    return opened;
}

IdentityService::SubscriptionId LocalIdentityService::subscribeStateChanged(std::function<void()> handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void LocalIdentityService::unsubscribeStateChanged(SubscriptionId id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void LocalIdentityService::setCurrent(UserRef user) {
    current_ = std::move(user);
    auto copy = handlers_;  // a handler may unsubscribe
    for (auto& [id, handler] : copy)
        if (handler) handler();
}

void LocalIdentityService::finish(UserDone done, Outcome outcome) {
    if (outcome.result.status == TaskStatus::succeeded) {
        if (outcome.signIn)
            setCurrent(outcome.result.user);
        else if (current_ && current_->userId == outcome.result.user->userId)
            current_ = outcome.result.user;  // a link changes the account, not who is signed in
    }
    if (done) done(outcome.result);
}

UserRef LocalIdentityService::loadUser(const std::string& id) {
    auto rows = db_.query("SELECT name, anonymous FROM user WHERE id = ?", {id});
    if (!rows || rows->empty()) return nullptr;
    auto u = std::make_shared<IdentityUser>();
    u->userId = id;
    u->displayName = sqlText(rows->front()[0]);
    u->isAnonymous = sqlInt(rows->front()[1]) != 0;
    if (auto providers = db_.query("SELECT provider FROM provider WHERE user = ? ORDER BY provider", {id}))
        for (auto& row : *providers) u->providerData.push_back({sqlText(row[0])});
    return u;
}

LocalIdentityService::Outcome LocalIdentityService::startSession(const std::string& userId) {
    if (!db_.run("INSERT INTO session (slot, user) VALUES (0, ?) ON CONFLICT (slot) DO UPDATE SET user = excluded.user",
                 {userId}))
        return {faulted("the sign-in could not be stored: " + db_.lastError()), true};
    UserRef u = loadUser(userId);
    if (!u) return {faulted("the user could not be read"), true};
    return {{TaskStatus::succeeded, "", u}, true};
}

std::optional<LocalIdentityService::Account> LocalIdentityService::verify(const Credential& c, std::string& error) {
    if (c.providerId == kGamesProviderId) {
        auto player = games_.redeemServerAuthCode(c.secret);
        if (!player) {
            error = "the games auth code is not valid (unknown, used or expired)";
            return std::nullopt;
        }
        return Account{kGamesProviderId, player->id, player->name};
    }
    if (c.providerId == kSocialProviderId) {
        if (!tokenKey_) {
            error = "social sign-in is not configured on this device";
            return std::nullopt;
        }
        auto claims = verifyToken(c.secret, *tokenKey_, unixNow_());
        if (!claims) {
            error = "the access token is not valid (bad signature, malformed or expired)";
            return std::nullopt;
        }
        return Account{kSocialProviderId, claims->subject, claims->name};
    }
    error = "unknown credential provider " + c.providerId;
    return std::nullopt;
}

LocalIdentityService::Outcome LocalIdentityService::signInAccount(const Account& a) {
    auto rows = db_.query("SELECT user FROM provider WHERE provider = ? AND account = ?", {a.provider, a.id});
    if (!rows) return {faulted(db_.lastError()), true};
    if (!rows->empty()) return startSession(sqlText(rows->front()[0]));
    std::string userId = newUserId();
    if (!db_.transaction({
            {"INSERT INTO user (id, name, anonymous, created_at) VALUES (?, ?, 0, ?)", {userId, a.name, unixNow_()}},
            {"INSERT INTO provider (provider, account, user) VALUES (?, ?, ?)", {a.provider, a.id, userId}},
        }))
        return {faulted("the account could not be stored: " + db_.lastError()), true};
    return startSession(userId);
}

void LocalIdentityService::signInAnonymously(UserDone done) {
    worker_.submit([this, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        std::string userId = newUserId();
        Outcome o = db_.run("INSERT INTO user (id, name, anonymous, created_at) VALUES (?, '', 1, ?)", {userId, unixNow_()})
                        ? startSession(userId)
                        : Outcome{faulted("the account could not be stored: " + db_.lastError()), true};
        return [this, done = std::move(done), o = std::move(o)]() mutable { finish(std::move(done), std::move(o)); };
    });
}

void LocalIdentityService::signInWithCredential(const Credential& credential, UserDone done) {
    worker_.submit([this, credential, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        std::string error;
        auto account = verify(credential, error);
        Outcome o = account ? signInAccount(*account) : Outcome{faulted(error), true};
        return [this, done = std::move(done), o = std::move(o)]() mutable { finish(std::move(done), std::move(o)); };
    });
}

void LocalIdentityService::signInWithCustomToken(const std::string& token, UserDone done) {
    worker_.submit([this, token, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        Outcome o{faulted("custom tokens are not configured on this device"), true};
        if (tokenKey_) {
            if (auto claims = verifyToken(token, *tokenKey_, unixNow_())) {
                // The token names the user itself: made on first use, signed in after.
                std::string userId = "custom:" + claims->subject;
                if (db_.run("INSERT INTO user (id, name, anonymous, created_at) VALUES (?, ?, 0, ?) "
                            "ON CONFLICT (id) DO NOTHING",
                            {userId, claims->name, unixNow_()}))
                    o = startSession(userId);
                else
                    o = {faulted("the account could not be stored: " + db_.lastError()), true};
            } else {
                o = {faulted("the custom token is not valid (bad signature, malformed or expired)"), true};
            }
        }
        return [this, done = std::move(done), o = std::move(o)]() mutable { finish(std::move(done), std::move(o)); };
    });
}

void LocalIdentityService::linkWithCredential(const Credential& credential, UserDone done) {
    if (!current_) {
        worker_.answerLater([done = std::move(done)] {
            if (done) done(faulted("no user is signed in"));
        });
        return;
    }
    worker_.submit([this, userId = current_->userId, credential, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        Outcome o{faulted(""), false};
        std::string error;
        auto account = verify(credential, error);
        if (!account) {
            o.result = faulted(error);
        } else if (auto owner = db_.query("SELECT user FROM provider WHERE provider = ? AND account = ?",
                                          {account->provider, account->id});
                   !owner) {
            o.result = faulted(db_.lastError());
        } else if (!owner->empty()) {
            o.result = faulted(sqlText(owner->front()[0]) == userId ? "this account is already linked to this user"
                                                                    : "this account is already linked to another user");
        } else if (auto same = db_.query("SELECT 1 FROM provider WHERE provider = ? AND user = ?", {account->provider, userId});
                   same && !same->empty()) {
            o.result = faulted("this user already has an account of that provider");
        } else if (!db_.transaction({
                       {"INSERT INTO provider (provider, account, user) VALUES (?, ?, ?)", {account->provider, account->id, userId}},
                       {"UPDATE user SET anonymous = 0, name = CASE WHEN name = '' THEN ? ELSE name END WHERE id = ?",
                        {account->name, userId}},
                   })) {
            o.result = faulted("the link could not be stored: " + db_.lastError());
        } else if (UserRef u = loadUser(userId)) {
            o.result = {TaskStatus::succeeded, "", u};
        } else {
            o.result = faulted("the user could not be read");
        }
        return [this, done = std::move(done), o = std::move(o)]() mutable { finish(std::move(done), std::move(o)); };
    });
}

}  // namespace vt
