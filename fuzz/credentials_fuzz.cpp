// What a sign-in is given from outside: a token checked against the configured key, a public key as
// text, and a server auth code redeemed against the games file. A token is accepted only when it is
// the one signed here (any change to it is refused); a code is redeemed at most once, and only the
// live one.
#include <sodium.h>

#include "fuzz/fuzz_support.h"
#include "platform/local/atomic_file.h"
#include "platform/local/local_games_service.h"
#include "platform/local/service_worker.h"
#include "platform/local/signed_token.h"
#include "platform/testing/recording_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (sodium_init() < 0) return 0;
    static vt::TokenPublicKey pub{};
    static vt::TokenSecretKey secret{};
    static const std::string good = [] {
        vt::makeTokenKeyPair(pub, secret);
        return vt::signToken({"account", "Name", 2'000'000'000}, secret);
    }();
    std::string_view text = vt::fuzz::textOf(data, size);

    std::optional<vt::TokenClaims> claims = vt::verifyToken(text, pub, 1'800'000'000);
    VT_FUZZ_EXPECT(claims.has_value() == (text == good));
    if (claims) VT_FUZZ_EXPECT(claims->subject == "account" && claims->expires == 2'000'000'000);
    if (std::optional<vt::TokenPublicKey> key = vt::parsePublicKey(text)) (void)vt::verifyToken(good, *key, 0);

    // Redemption: a fresh file with one live code; the fuzzed text is tried, then the live code twice.
    const auto file = vt::fuzz::scratchFolder() / "games.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    vt::RecordingLog log;
    double clock = 0;
    vt::ServiceWorker worker;
    worker.setClock([&] { return clock; });
    vt::LocalGamesService games(log, worker, {}, "Fuzz", [] { return int64_t{1'800'000'000}; });
    games.open(file);
    vt::GamesClientConfiguration config;
    config.requestServerAuthCode = true;
    games.initialize(config);
    games.activate();
    games.authenticate(nullptr);
    for (int i = 0; i < 10 && worker.inFlight() > 0; ++i) {
        clock += 1;
        worker.pump();
    }
    const std::string live = games.serverAuthCode();
    VT_FUZZ_EXPECT(!live.empty());
    // The worker is idle: redeeming here is as on the worker.
    std::optional<vt::GamesPlayer> byFuzz = games.redeemServerAuthCode(std::string(text));
    VT_FUZZ_EXPECT(byFuzz.has_value() == (text == live));
    if (!byFuzz) VT_FUZZ_EXPECT(games.redeemServerAuthCode(live).has_value());
    VT_FUZZ_EXPECT(!games.redeemServerAuthCode(live).has_value());
    return 0;
}
