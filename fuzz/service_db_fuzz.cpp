// The local games and identity services on a games.db or identity.db that holds any bytes: the file is
// opened, kept aside or left alone, every row read back is turned into answers, and whatever the file
// held, each call is answered and nothing runs unbounded (triggers and views never run).
// The first byte says which file gets the rest.
#include "fuzz/fuzz_support.h"
#include "platform/local/atomic_file.h"
#include "platform/local/local_games_service.h"
#include "platform/local/local_identity_service.h"
#include "platform/local/service_worker.h"
#include "platform/testing/recording_log.h"

namespace {

struct NoScreen final : vt::GamesScreen {
    void present(const vt::GamesOverview&) override {}
    void popUp(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& dir = vt::fuzz::scratchFolder();
    for (const char* name : {"games.db", "identity.db"}) {
        const auto file = dir / name;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
        for (const auto& copy : vt::keptAsideCopies(file)) std::filesystem::remove(copy);
    }
    vt::fuzz::writeFile(dir / (data[0] % 2 == 0 ? "games.db" : "identity.db"), vt::fuzz::textOf(data + 1, size - 1));

    vt::RecordingLog log;
    double clock = 0;
    int answers = 0, asked = 0;
    {
        vt::ServiceWorker worker;
        worker.setClock([&] { return clock; });
        vt::GamesCatalogue catalogue;
        catalogue.achievements = {{"a", "A"}};
        catalogue.leaderboards = {{"l", "L"}};
        catalogue.events = {"e"};
        vt::LocalGamesService games(log, worker, catalogue, "Fuzz", [] { return int64_t{1'800'000'000}; });
        NoScreen screen;
        games.setScreen(&screen);
        vt::LocalIdentityService identity(log, worker, games, std::nullopt, [] { return int64_t{1'800'000'000}; });
        games.open(dir / "games.db");
        identity.open(dir / "identity.db");
        vt::GamesClientConfiguration config;
        config.requestServerAuthCode = true;
        games.initialize(config);
        games.activate();
        auto settle = [&] {
            for (int i = 0; i < 50 && worker.inFlight() > 0; ++i) {
                clock += 1;
                worker.pump();
            }
            VT_FUZZ_EXPECT(worker.inFlight() == 0);
        };
        ++asked;
        games.authenticate([&](bool, const std::string&) { ++answers; });
        settle();
        ++asked;
        games.reportProgress("a", 50, [&](bool) { ++answers; });
        ++asked;
        games.reportScore(3, "l", [&](bool) { ++answers; });
        games.incrementEvent("e", 1);
        ++asked;
        games.loadAchievements([&](std::vector<vt::AchievementRecord>) { ++answers; });
        games.showLeaderboard();
        ++asked;
        identity.signInWithCredential(vt::IdentityService::gamesCredential(games.serverAuthCode()),
                                      [&](const vt::UserTaskResult&) { ++answers; });
        settle();
    }
    VT_FUZZ_EXPECT(answers == asked);
    return 0;
}
