#include "platform/local/local_games_service.h"

#include "common/messages.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace vt {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS player (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS achievement (player TEXT NOT NULL, id TEXT NOT NULL, percent REAL NOT NULL,
  completed INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (player, id));
CREATE TABLE IF NOT EXISTS score (player TEXT NOT NULL, leaderboard TEXT NOT NULL, best INTEGER NOT NULL,
  set_at INTEGER NOT NULL, PRIMARY KEY (player, leaderboard));
CREATE TABLE IF NOT EXISTS event (player TEXT NOT NULL, id TEXT NOT NULL, count INTEGER NOT NULL,
  PRIMARY KEY (player, id));
CREATE TABLE IF NOT EXISTS auth_code (hash TEXT PRIMARY KEY, player TEXT NOT NULL, expires_at INTEGER NOT NULL);
)";

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

std::string hashOf(const std::string& code) {
    unsigned char h[crypto_generichash_BYTES];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(code.data()), code.size(), nullptr, 0);
    char hex[sizeof h * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

}  // namespace

LocalGamesService::LocalGamesService(Log& log, ServiceWorker& worker, GamesCatalogue catalogue, std::string playerName,
                                     std::function<int64_t()> unixNow)
    : log_(log),
      worker_(worker),
      catalogue_(std::move(catalogue)),
      playerName_(playerName.empty() ? "Player" : std::move(playerName)),
      unixNow_(std::move(unixNow)) {
    if (sodium_init() < 0) log_.error("games service: the random source is not available");
    if (!unixNow_)
        unixNow_ = [] {
            return static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
}

bool LocalGamesService::open(const std::filesystem::path& file) {
    db_.setCancel(&worker_.cancelled());
    return db_.open(file, kSchema, log_);
}

// The first failed write of a session is said once; later ones fail quietly, as a service that is
// unreachable does. Nothing is set aside: the file keeps what it had.
void LocalGamesService::writeFailed(const std::string& why) {
    if (writeFailureSaid_) return;
    writeFailureSaid_ = true;
    log_.error("games service: cannot write games.db (" + why + "); achievements, scores and events are not recorded "
               "while it fails");
    if (screen_ && !config_.hidePopups) screen_->popUp("Games service unavailable: progress not recorded");
}

bool LocalGamesService::knows(const std::vector<GamesCatalogue::Entry>& list, const std::string& id) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.id == id; });
}

void LocalGamesService::answer(Done done, bool ok) {
    worker_.answerLater([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

std::optional<GamesPlayer> LocalGamesService::localPlayer() {
    auto rows = db_.query("SELECT id, name FROM player ORDER BY created_at, id LIMIT 1");
    if (!rows) return std::nullopt;
    if (!rows->empty()) return GamesPlayer{sqlText(rows->front()[0]), sqlText(rows->front()[1])};
    GamesPlayer p{"player-" + randomHex(8), playerName_};
    if (!db_.run("INSERT INTO player (id, name, created_at) VALUES (?, ?, ?)", {p.id, p.name, unixNow_()}))
        return std::nullopt;
    return p;
}

void LocalGamesService::authenticate(AuthDone done) {
    if (!active_) {
        worker_.answerLater([done = std::move(done)] {
            if (done) done(false, "the games service is not activated");
        });
        return;
    }
    const bool offline = offline_;
    const bool wantCode = config_.requestServerAuthCode;
    worker_.submit([this, offline, wantCode, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        if (offline)
            return [this, done = std::move(done)] {
                if (screen_ && !config_.hidePopups) screen_->popUp("Games service offline: not signed in");
                if (done) done(false, "the games service cannot be reached");
            };
        std::optional<GamesPlayer> player = localPlayer();
        std::string code;
        if (player && wantCode) {
            code = randomHex(32);
            int64_t now = unixNow_();
            bool stored = db_.transaction({
                {"DELETE FROM auth_code WHERE expires_at <= ?", {now}},
                {"INSERT INTO auth_code (hash, player, expires_at) VALUES (?, ?, ?)",
                 {hashOf(code), player->id, now + kAuthCodeLifetime}},
            });
            if (!stored) code.clear();
        }
        if (!player)
            return [this, done = std::move(done), why = db_.lastError()] {
                log_.error("games service: the player could not be read: " + why);
                if (done) done(false, "the games service could not read its player");
            };
        return [this, done = std::move(done), player = *player, code = std::move(code)] {
            signedIn_ = true;
            playerId_ = player.id;
            authCode_ = code;
            if (screen_ && !config_.hidePopups) screen_->popUp("Signed in as " + player.name);
            if (done) done(true, "signed in as " + player.name);
        };
    }, signInDelay_);
}

std::string LocalGamesService::serverAuthCode() { return std::exchange(authCode_, {}); }

std::optional<GamesPlayer> LocalGamesService::redeemServerAuthCode(const std::string& code) {
    if (code.empty()) return std::nullopt;
    const std::string hash = hashOf(code);
    auto rows = db_.query(
        "SELECT auth_code.player, player.name, auth_code.expires_at FROM auth_code JOIN player ON player.id = "
        "auth_code.player WHERE auth_code.hash = ?",
        {hash});
    db_.run("DELETE FROM auth_code WHERE hash = ?", {hash});
    if (!rows || rows->empty()) return std::nullopt;
    if (sqlInt((*rows)[0][2]) <= unixNow_()) return std::nullopt;
    return GamesPlayer{sqlText((*rows)[0][0]), sqlText((*rows)[0][1])};
}

void LocalGamesService::incrementEvent(const std::string& eventId, uint32_t steps) {
    if (!signedIn_ || steps == 0) return;
    if (std::find(catalogue_.events.begin(), catalogue_.events.end(), eventId) == catalogue_.events.end()) {
        if (debugLog_) log_.info("games service: no event " + eventId);
        return;
    }
    worker_.submit([this, player = playerId_, eventId, steps]() -> ServiceWorker::Answer {
        bool ok = db_.run("INSERT INTO event (player, id, count) VALUES (?, ?, ?) "
                "ON CONFLICT (player, id) DO UPDATE SET count = count + excluded.count",
                {player, eventId, static_cast<int64_t>(steps)});
        if (ok) return nullptr;
        return [this, why = db_.lastError()] { writeFailed(why); };
    });
}

void LocalGamesService::reportProgress(const std::string& id, double progress, Done done) {
    if (!signedIn_) return answer(std::move(done), false);
    if (!knows(catalogue_.achievements, id)) {
        if (debugLog_) log_.info("games service: no achievement " + id);
        return answer(std::move(done), false);
    }
    double percent = std::isfinite(progress) ? std::clamp(progress, 0.0, 100.0) : 0.0;
    // The time of the report, not of the write.
    worker_.submit([this, player = playerId_, id, percent, at = unixNow_(), done = std::move(done)]() mutable -> ServiceWorker::Answer {
        // Progress never falls: a smaller report leaves the stored one as it is.
        bool ok = db_.run(
            "INSERT INTO achievement (player, id, percent, completed, updated_at) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (player, id) DO UPDATE SET percent = MAX(percent, excluded.percent), "
            "completed = MAX(completed, excluded.completed), "
            "updated_at = CASE WHEN excluded.percent > percent THEN excluded.updated_at ELSE updated_at END",
            {player, id, percent, static_cast<int64_t>(percent >= 100.0), at});
        return [this, done = std::move(done), ok, why = ok ? std::string() : db_.lastError()] {
            if (!ok) writeFailed(why);
            if (done) done(ok);
        };
    });
}

void LocalGamesService::reportScore(int64_t score, const std::string& leaderboardId, Done done) {
    if (!signedIn_) return answer(std::move(done), false);
    if (!knows(catalogue_.leaderboards, leaderboardId)) {
        if (debugLog_) log_.info("games service: no leaderboard " + leaderboardId);
        return answer(std::move(done), false);
    }
    worker_.submit([this, player = playerId_, leaderboardId, score, at = unixNow_(), done = std::move(done)]() mutable -> ServiceWorker::Answer {
        // Only a better score replaces the best, and the time is the time of the best.
        bool ok = db_.run(
            "INSERT INTO score (player, leaderboard, best, set_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (player, leaderboard) DO UPDATE SET best = excluded.best, set_at = excluded.set_at "
            "WHERE excluded.best > best",
            {player, leaderboardId, score, at});
        return [this, done = std::move(done), ok, why = ok ? std::string() : db_.lastError()] {
            if (!ok) writeFailed(why);
            if (done) done(ok);
        };
    });
}

GamesOverview LocalGamesService::overview(const std::string& playerId) {
    GamesOverview o;
    o.signedIn = true;
    if (auto rows = db_.query("SELECT name FROM player WHERE id = ?", {playerId}); rows && !rows->empty())
        o.playerName = sqlText(rows->front()[0]);
    for (const auto& e : catalogue_.leaderboards) {
        GamesOverview::Board b{e.id, e.name, std::nullopt, 0};
        auto rows = db_.query("SELECT best, set_at FROM score WHERE player = ? AND leaderboard = ?", {playerId, e.id});
        if (rows && !rows->empty()) {
            b.best = sqlInt(rows->front()[0]);
            b.setAt = sqlInt(rows->front()[1]);
        }
        o.leaderboards.push_back(std::move(b));
    }
    for (const auto& e : catalogue_.achievements) {
        GamesOverview::Achievement a{e.id, e.name, 0, false};
        auto rows = db_.query("SELECT percent, completed FROM achievement WHERE player = ? AND id = ?", {playerId, e.id});
        if (rows && !rows->empty()) {
            a.percent = sqlReal(rows->front()[0]);
            a.completed = sqlInt(rows->front()[1]) != 0;
        }
        o.achievements.push_back(std::move(a));
    }
    return o;
}

void LocalGamesService::loadAchievements(std::function<void(std::vector<AchievementRecord>)> done) {
    if (!signedIn_) {
        worker_.answerLater([done = std::move(done)] {
            if (done) done({});
        });
        return;
    }
    worker_.submit([this, player = playerId_, done = std::move(done)]() mutable -> ServiceWorker::Answer {
        std::vector<AchievementRecord> list;
        for (const auto& a : overview(player).achievements) list.push_back({a.id, a.percent, a.completed});
        return [done = std::move(done), list = std::move(list)]() mutable {
            if (done) done(std::move(list));
        };
    });
}

void LocalGamesService::showLeaderboard() {
    if (!signedIn_) {
        log_.info("leaderboard is not available: not signed in");
        GamesOverview o;
        o.message = offline_ ? tr("The games service cannot be reached.") : tr("Not signed in to the games service.");
        worker_.answerLater([this, o] {
            if (screen_) screen_->present(o);
        });
        return;
    }
    worker_.submit([this, player = playerId_]() -> ServiceWorker::Answer {
        return [this, o = overview(player)] {
            if (screen_) screen_->present(o);
        };
    });
}

}  // namespace vt
