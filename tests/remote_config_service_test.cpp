// The remote configuration fetched from a real HTTP server on 127.0.0.1: what each answer does to the
// values in force and what the game writes about it. Runs under ThreadSanitizer in its own build.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/local_platform.h"
#include "app/remote_setup.h"
#include "levelgen/daily_puzzles.h"
#include "app/remote_values.h"
#include "levelplay/remote_sync.h"
#include "platform/local/http_remote_source.h"
#include "platform/local/local_remote_config.h"
#include "platform/testing/recording_log.h"
#include "tests/test_http_server.h"
#include "tests/temp_folder.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::closedPort;
using testing::TestHttpServer;

// Drives LocalRemoteConfig against a local HTTP server, files and whole LocalPlatform setups, and
// checks the values in force, their source and the log. A fetch is answered on a worker and its
// completion waits in the main thread's queue until that is drained; onFetchComplete then
// activates the values, which are also written to a remembered file for the next start. Tests in
// the fixture share that file through one scratch folder per test. The service's clock is a
// variable starting at this fixed instant, so throttle ends can be compared exactly.
const RemoteConfig::Clock::time_point kNow = RemoteConfig::Clock::from_time_t(1798000000);

// Services are made inside the test bodies, so they are gone before the log, queue and server here
// are destroyed.
struct RemoteFetch : ::testing::Test {
    RecordingLog log;
    MainThreadQueue queue;
    TestHttpServer server;
    TempFolder scratch;
    fs::path dir;
    RemoteConfig::Clock::time_point now = kNow;
    // Atomic because the handler counts on a server thread while the test reads it on its own.
    std::atomic<int> requests{0};

    void SetUp() override {
        dir = scratch.path();
        // Serves two of the three keys that service() gives defaults for. frequencyAD is left out
        // so that a test can see a default stay in force beside fetched values.
        server.routes().Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(R"({"firstAD": "3", "level6000": "served"})", "application/json");
        });
    }

    // The interval of zero lets a test fetch several times at the same instant without being
    // throttled locally. The clock lambda reads the member on each call, so assigning now moves
    // the time of a service that already exists.
    LocalRemoteConfigOptions options(std::chrono::seconds minimumInterval = 0s) {
        LocalRemoteConfigOptions o;
        o.rememberedFile = dir / "remote_config.json";
        o.minimumFetchInterval = minimumInterval;
        o.now = [this] { return now; };
        return o;
    }
    // Each service in a test uses the same remembered file, so a later one starts with what an
    // earlier one activated, in front of the defaults set here. The answer limit is 1 << 20 =
    // 1048576 bytes.
    std::unique_ptr<LocalRemoteConfig> service(const std::string& url, std::chrono::seconds minimumInterval = 0s,
                                               std::chrono::milliseconds timeout = 2000ms) {
        auto remote = std::make_unique<LocalRemoteConfig>(httpRemoteSource({url, timeout, 1 << 20}), urlForLog(url),
                                                          queue, log, options(minimumInterval));
        remote->setDefaults({{"firstAD", "8"}, {"frequencyAD", "12"}, {"level6000", ""}});
        return remote;
    }
    // One fetch as the game makes it, answered and handled on this (the main) thread.
    void fetchAsTheGameDoes(LocalRemoteConfig& remote) {
        // The completion writes to this local by reference, which works because the drain below
        // runs it before the helper returns. The order matters: draining before the worker has
        // answered would find nothing to run. A failed assertion here leaves only this helper, not
        // the calling test.
        bool done = false;
        remote.fetch(0s, [&](FetchOutcome o) {
            onFetchComplete(remote, log, o);
            done = true;
        });
        remote.waitForAnswers();
        queue.drain();
        ASSERT_TRUE(done) << "the completion runs at the first drain after the worker answered";
    }
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.lines())
            if (l.level == LogLine::Level::Info) out.push_back(l.text);
        return out;
    }
};

TEST_F(RemoteFetch, ASuccessIsActivatedRememberedAndInForceAtTheNextStartBeforeAnyFetch) {
    {
        // The inner scope ends this service before the second one is made, so the second can know
        // the fetched values only from the remembered file.
        auto remote = service(server.url("/config.json"));
        EXPECT_EQ(remote->getValue("firstAD").source, ValueSource::defaults);
        bool offMain = false;
        const auto mainId = std::this_thread::get_id();
        remote->fetch(0s, [&](FetchOutcome o) {
            offMain = std::this_thread::get_id() != mainId;
            onFetchComplete(*remote, log, o);
        });
        remote->waitForAnswers();
        // The worker has finished by now, but its answer only sits in the queue. Values and status
        // change when the main thread drains, so game code never sees them change in the middle of
        // a frame.
        EXPECT_EQ(remote->getString("firstAD"), "8") << "nothing changes before the answer is handed over";
        EXPECT_EQ(remote->lastFetchStatus(), LastFetchStatus::pending);
        queue.drain();
        EXPECT_FALSE(offMain);
        EXPECT_EQ(infoLines(), (std::vector<std::string>{"remote configuration: 2 values fetched from " +
                                                             server.url("/config.json"),
                                                         "Fetch completed successfully!", "Remote data loaded and ready."}));
        EXPECT_EQ(remote->lastFetchStatus(), LastFetchStatus::success);
        RemoteValue first = remote->getValue("firstAD");
        EXPECT_EQ(first.text, "3");
        EXPECT_EQ(first.source, ValueSource::remote);
        EXPECT_EQ(remote->getValue("frequencyAD").source, ValueSource::defaults) << "not served: its default";
        EXPECT_EQ(remote->getValue("CRAZY").source, ValueSource::none);
        // onFetchComplete has already activated the answer, so there is nothing left to activate.
        EXPECT_FALSE(remote->activateFetched()) << "the answer is activated once";
    }
    // Nothing listens on this port, and the default of level6000 is empty, so "served" can come
    // only from the remembered file. A remembered value counts as remote, not as a default.
    auto again = service("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    EXPECT_EQ(again->getValue("level6000").text, "served");
    EXPECT_EQ(again->getValue("level6000").source, ValueSource::remote);
    fetchAsTheGameDoes(*again);
    EXPECT_EQ(again->getString("firstAD"), "3") << "without network the remembered values stay in force";
}

// Every failure keeps the values in force, says what happened and ends with the game's own lines.
TEST_F(RemoteFetch, FailuresKeepTheValuesInForceAndAreReportedWithTheirReason) {
    server.routes().Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.routes().Get("/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{}", "application/json");
    });
    server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // Answers after 100 x 20 ms = 2 s at the latest, far beyond the 300 ms timeout of its
        // case. Checking stopping() lets the server shut down without sitting out the rest.
        for (int i = 0; i < 100 && !server.stopping(); ++i) std::this_thread::sleep_for(20ms);
        res.set_content("{}", "application/json");
    });
    server.routes().Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"firstAD": "1",)", "application/json");
    });
    server.routes().Get("/array", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"(["firstAD", "1"])", "application/json");
    });
    server.routes().Get("/number", [](const httplib::Request&, httplib::Response& res) {
        // One bad value spoils the whole answer: level6000 is a proper text here, yet it must
        // still read "served" afterwards and not "x".
        res.set_content(R"({"level6000": "x", "firstAD": 1})", "application/json");
    });
    // The quoted key and braces add 17 bytes to the 1048576 digits, so the body is 1048593 bytes,
    // just over the limit.
    const std::string big = "{\"level6000\": \"" + std::string(1 << 20, '1') + "\"}";
    server.routes().Get("/big", [&big](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "application/json");
    });
    // A chunked answer announces no length, so the limit has to be noticed while the bytes arrive;
    // /big sends its length up front. The provider is called again with a growing offset, in
    // pieces of up to 64 KiB, until the offset reaches the end and done() closes the body.
    server.routes().Get("/bigchunked", [&big](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&big](size_t offset, httplib::DataSink& sink) {
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            return sink.write(big.data() + offset, std::min<size_t>(64 * 1024, big.size() - offset));
        });
    });
    // File URLs are accepted when configured directly, but a web server must not be able to lead
    // the fetch to a local file through a redirect.
    server.routes().Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/config.json";

    // Only the slow answer is cut by the timeout; every other case has time to spare, so a loaded
    // machine cannot turn its own failure into a timeout.
    struct Case {
        std::string url;
        std::string detail;  // in the service's own error line
        std::chrono::milliseconds timeout = 10000ms;
    };
    const Case cases[] = {
        {server.url("/404"), "the server answered HTTP 404"},
        {server.url("/500"), "the server answered HTTP 500"},
        {closed, "Couldn't connect to server"},
        {server.url("/slow"), "no answer within 300 ms", 300ms},
        {server.url("/malformed"), "the answer is not JSON"},
        {server.url("/array"), "the answer is not a JSON object of texts"},
        {server.url("/number"), "the value of \"firstAD\" is not a text"},
        {server.url("/big"), "the answer is larger than 1048576 bytes"},
        {server.url("/bigchunked"), "the answer is larger than 1048576 bytes"},
        {server.url("/tofile"), "Protocol \"file\" not supported"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/config.json",
         "refused scheme \"ftp\": only http, https and file are fetched"},
        {"gopher://example.org/", "refused scheme \"gopher\""},
    };
    // Each case first puts known good values in force and then swaps only the source of the same
    // service. The log is cleared again in between, so the checks below see the lines of the
    // failing fetch alone.
    for (const Case& c : cases) {
        log.clear();
        auto remote = service(server.url("/config.json"));
        fetchAsTheGameDoes(*remote);  // an earlier value: firstAD "3"
        remote->setSource(httpRemoteSource({c.url, c.timeout, 1 << 20}), urlForLog(c.url));
        log.clear();
        fetchAsTheGameDoes(*remote);

        // The game's own lines are the same for each of these failures; the actual reason stands
        // only in the service's single error line, checked next.
        EXPECT_EQ(infoLines(), (std::vector<std::string>{"Fetch encountered an error.", "Fetch failed for unknown reason"}))
            << c.url;
        ASSERT_EQ(log.errors().size(), 1u) << c.url;
        EXPECT_NE(log.errors()[0].find("remote configuration: fetch from " + urlForLog(c.url) + " failed: "),
                  std::string::npos)
            << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.detail), std::string::npos) << log.errors()[0];
        EXPECT_EQ(remote->lastFetchStatus(), LastFetchStatus::failure);
        EXPECT_EQ(remote->lastFetchFailureReason(), FetchFailureReason::error);
        EXPECT_EQ(remote->getString("firstAD"), "3") << c.url << ": no earlier value is lost";
        EXPECT_EQ(remote->getString("level6000"), "served") << c.url;
    }
}

TEST_F(RemoteFetch, ATooManyRequestsAnswerThrottlesUntilItsRetryAfterWithoutAskingTheServerAgain) {
    std::atomic<int> asked{0};
    server.routes().Get("/busy", [&asked](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.status = 429;
        res.set_header("Retry-After", "120");
    });
    auto remote = service(server.url("/config.json"));
    fetchAsTheGameDoes(*remote);
    remote->setSource(httpRemoteSource({server.url("/busy")}), server.url("/busy"));
    log.clear();
    fetchAsTheGameDoes(*remote);
    const std::string until = localDateTimeText(kNow + 120s);
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"Fetch encountered an error.", "Fetch throttled until " + until}));
    EXPECT_EQ(remote->lastFetchFailureReason(), FetchFailureReason::throttled);
    EXPECT_EQ(remote->throttledEndTime(), kNow + 120s);
    EXPECT_EQ(remote->getString("firstAD"), "3");

    // The throttle end itself is allowed again: at 119 s the fetch is refused without a request
    // and asked stays 1, at 120 s the server is asked a second time. The service's minimum
    // interval is zero here, so only the server's Retry-After holds it back.
    now = kNow + 119s;
    fetchAsTheGameDoes(*remote);
    EXPECT_EQ(asked, 1) << "refused here while throttled";
    EXPECT_EQ(infoLines().back(), "Fetch throttled until " + until);
    now = kNow + 120s;
    fetchAsTheGameDoes(*remote);
    EXPECT_EQ(asked, 2);
}

// A Retry-After of any size gives a sane throttle end: at most a day, never an overflow into the past;
// one that means nothing waits the default minute.
TEST_F(RemoteFetch, AHostileRetryAfterThrottlesForADayAtMost) {
    std::string retryAfter;
    server.routes().Get("/busy", [&retryAfter](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", retryAfter);
    });
    struct Case {
        std::string value;
        std::chrono::seconds wait;
    };
    // Values above 86400 s are cut to a day, including 86401, a number too long for 64 bits and a
    // date far ahead. A negative number, a word or a date already past falls back to 60 s, and
    // 3600 passes unchanged.
    for (const Case& c : {Case{"99999999999999999", 86400s}, Case{"99999999999999999999999", 86400s},
                          Case{"86401", 86400s}, Case{"Fri, 31 Dec 9999 23:59:59 GMT", 86400s},
                          Case{"-5", 60s}, Case{"soon", 60s}, Case{"Thu, 01 Jan 1970 00:00:00 GMT", 60s},
                          Case{"3600", 3600s}}) {
        retryAfter = c.value;
        // A new service per case, since the clock stands still and the throttle of the case before
        // would otherwise still hold.
        auto remote = service(server.url("/busy"));
        log.clear();
        fetchAsTheGameDoes(*remote);
        EXPECT_EQ(remote->lastFetchFailureReason(), FetchFailureReason::throttled) << c.value;
        EXPECT_EQ(remote->throttledEndTime(), kNow + c.wait) << c.value;
        EXPECT_EQ(infoLines().back(), "Fetch throttled until " + localDateTimeText(kNow + c.wait)) << c.value;
    }
}

// Two limits work together. The minimum interval of 30 s decides when the server may be asked
// again, while the expiration passed to fetch decides whether the last answer is young enough to
// reuse.
TEST_F(RemoteFetch, FetchesTooCloseTogetherAreThrottledLocallyAndACachedAnswerIsUsedWithinItsExpiration) {
    auto remote = service(server.url("/config.json"), 30s);
    fetchAsTheGameDoes(*remote);
    now = kNow + 10s;
    log.clear();
    fetchAsTheGameDoes(*remote);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(infoLines().back(), "Fetch throttled until " + localDateTimeText(kNow + 30s));

    bool done = false;
    // The answer is 10 s old and 3600 s are allowed, so it completes although the interval of 30 s
    // would still refuse a request. No worker takes part, so draining is enough.
    remote->fetch(3600s, [&](FetchOutcome o) { done = o == FetchOutcome::completed; });
    queue.drain();
    EXPECT_TRUE(done) << "a young enough answer is given again without asking";
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(remote->lastFetchStatus(), LastFetchStatus::success);

    // Exactly 30 s after the first request the interval is over; the expiration of 0 s used by the
    // helper then forces a real request.
    now = kNow + 30s;
    fetchAsTheGameDoes(*remote);
    EXPECT_EQ(requests, 2);
}

TEST_F(RemoteFetch, AnAnswerHandedOverWhileAnotherFetchIsUnderWaySaysTheLatestIsStillPending) {
    auto remote = service(server.url("/config.json"));
    int completions = 0;
    auto done = [&](FetchOutcome o) {
        onFetchComplete(*remote, log, o);
        ++completions;
    };
    // Both fetches are started before anything is drained, so the first completion runs while the
    // second fetch has not been handed over yet. It reports that pending fetch, and only the last
    // completion says the data is ready.
    remote->fetch(0s, done);
    remote->fetch(0s, done);
    remote->waitForAnswers();
    queue.drain();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(infoLines()[2], "Latest Fetch call still pending.");
    EXPECT_EQ(infoLines().back(), "Remote data loaded and ready.");
    EXPECT_EQ(remote->getString("firstAD"), "3");
}

TEST_F(RemoteFetch, ADamagedRememberedFileIsReportedMovedAsideAndTheDefaultsAreInForce) {
    // Four kinds of damage: cut off, not an object, a value that is no text, and an object without
    // "values". Valid JSON alone is therefore not enough.
    for (const char* damaged : {"{\"values\": {\"firstAD\": ", "[]", "{\"values\": {\"firstAD\": 3}}", "{}"}) {
        log.clear();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the service reads the file.
        std::ofstream(dir / "remote_config.json") << damaged;
        auto remote = service(server.url("/config.json"));
        EXPECT_EQ(remote->getString("firstAD"), "8") << damaged;
        ASSERT_EQ(log.errors().size(), 1u) << damaged;
        EXPECT_NE(log.errors()[0].find("moved aside to"), std::string::npos) << log.errors()[0];
        EXPECT_EQ(readBytes(keptAside(dir / "remote_config.json")), damaged);
        EXPECT_FALSE(fs::exists(dir / "remote_config.json"));
        fetchAsTheGameDoes(*remote);
        EXPECT_EQ(remote->getString("firstAD"), "3") << "a later activation is remembered again";
        EXPECT_TRUE(fs::exists(dir / "remote_config.json"));
        fs::remove(dir / "remote_config.json");
    }
}

TEST_F(RemoteFetch, AFileUrlIsReadAndAServiceClosedDuringATransferDropsItsAnswer) {
    std::ofstream(dir / "served.json") << R"({"CRAZY": "from a file"})";
    auto remote = service("file://" + (dir / "served.json").string());
    fetchAsTheGameDoes(*remote);
    EXPECT_EQ(remote->getString("CRAZY"), "from a file");

    // This answer takes up to 250 x 20 ms = 5 s and the timeout is 10 s, so neither can end the
    // transfer within the 3 s checked below. Only closing the service can.
    server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 250 && !server.stopping(); ++i) std::this_thread::sleep_for(20ms);
        res.set_content("{}", "application/json");
    });
    bool called = false;
    auto started = std::chrono::steady_clock::now();
    {
        auto closing = service(server.url("/slow"), 0s, 10000ms);
        closing->fetch(0s, [&](FetchOutcome) { called = true; });
        // Gives the worker time to be inside the transfer, so that closing interrupts a running
        // fetch and not one that has yet to begin.
        std::this_thread::sleep_for(50ms);
    }
    // Draining after the service is gone shows that no completion left in the queue still runs for
    // it.
    queue.drain();
    EXPECT_FALSE(called) << "the owner is gone: its answer is dropped";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "closing does not wait for the transfer";
}

// Only a regular file is read, and nothing is waited on: a pipe with no writer, a device or a folder
// is refused at once.
TEST_F(RemoteFetch, AFileUrlNamingAPipeADeviceOrAFolderIsRefusedAtOnce) {
    // Opening a pipe for reading normally blocks until someone writes, and /dev/zero never ends,
    // so the kind of file must be checked before it is read.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "with space.json") << R"({"CRAZY": "spaced"})";
    struct Case {
        std::string url;
        std::string logged;  // empty: fetched
    };
    const std::string d = dir.string();
    // The host must be empty or localhost: "elsewhere" is refused although the path exists. In the
    // last case %20 is decoded to a space and the query is ignored, otherwise "with space.json"
    // would not be found.
    for (const Case& c : {Case{"file://" + d + "/pipe", "is not a regular file"},
                          Case{"file:///dev/zero", "is not a regular file"},
                          Case{"file://" + d, "is a folder"},
                          Case{"file://" + d + "/missing.json", "does not exist"},
                          Case{"file://elsewhere" + d + "/with%20space.json", "not a local file URL"},
                          Case{"file://localhost" + d + "/with%20space.json?x=1", ""}}) {
        log.clear();
        auto remote = service(c.url);
        fetchAsTheGameDoes(*remote);
        if (c.logged.empty()) {
            EXPECT_EQ(remote->getString("CRAZY"), "spaced") << c.url;
        } else {
            EXPECT_EQ(remote->lastFetchFailureReason(), FetchFailureReason::error) << c.url;
            EXPECT_TRUE(log.contains(c.logged)) << c.url;
        }
        // Removes what a successful case remembered, so no case can start with the "spaced" of
        // another.
        fs::remove(dir / "remote_config.json");
    }
}

TEST_F(RemoteFetch, TheGameFetchesTheUrlOfItsOptionElseThatOfItsPreferencesElseMakesTheDatesPuzzles) {
    // The game keeps only playable levels: the ones served here are shipped ones.
    DirResources shipped(VT_SOURCE_DATA_DIR);
    const std::string level0 = *shipped.load("Levels/level0"), level1 = *shipped.load("Levels/level1");
    std::ofstream(dir / "served.json") << nlohmann::json({{"CRAZY", level0}}).dump();
    server.routes().Get("/daily.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json({{"level6000", level1}}).dump(), "application/json");
    });
    struct Case {
        std::optional<std::string> option;
        bool prefs;
        std::string crazy, daily;
    };
    PieceSet pieces = PieceSet::parse(*shipped.load("pieces")).value();
    const std::string daily = dailyPuzzle(pieces, *parseCalendarDate("2026-12-23"));
    // In the first case both addresses are given and CRAZY stays empty, which shows that the
    // preferences' file was not fetched as well. The last case has neither, so level6000 holds the
    // puzzle made for the given date.
    const Case cases[] = {
        {server.url("/daily.json"), true, "", level1},
        {std::nullopt, true, level0, ""},
        {std::nullopt, false, "", daily},
    };
    for (const Case& c : cases) {
        // The data folder is emptied and the preferences are written before the platform is made,
        // so each case is a first start with its own settings.
        fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.prefs) std::ofstream(data / "prefs.json") << R"({"remoteConfigUrl": "file://)" + (dir / "served.json").string() + "\"}";
        LocalPlatform local(data, VT_SOURCE_DATA_DIR);
        setUpRemoteConfig(local, {c.option, "2026-12-23", {}});
        bool done = false;
        local.remoteConfig().fetch(0s, [&](FetchOutcome o) {
            onFetchComplete(local.remoteConfig(), local.log(), o);
            done = true;
        });
        // With answers delivered every frame, the single pump below must both wait for the fetch
        // and run its completion.
        local.setAnswersEveryFrame(true);
        local.pump();
        ASSERT_TRUE(done);
        EXPECT_EQ(local.remoteConfig().getString("CRAZY"), c.crazy);
        EXPECT_EQ(local.remoteConfig().getString("level6000"), c.daily);
        EXPECT_EQ(fs::exists(data / "remote_config.json"), c.prefs || c.option)
            << "the built-in puzzles are made again at every start, never kept";
    }
}

TEST_F(RemoteFetch, PuzzlesMadeElsewhereForTheDayAreTakenAndCheckedElseTheDaysPuzzlesAreMadeHere) {
    DirResources shipped(VT_SOURCE_DATA_DIR);
    const std::string level0 = *shipped.load("Levels/level0"), level1 = *shipped.load("Levels/level1");
    PieceSet pieces = PieceSet::parse(*shipped.load("pieces")).value();
    const CalendarDate day = *parseCalendarDate("2026-12-23");
    struct Case {
        std::optional<std::pair<std::string, std::string>> made;
        std::string daily, weekly;
    };
    // The two puzzles are checked one by one: when the daily text is broken, level6000 falls back
    // to empty while the weekly one beside it is still taken. Without a pair, both are made here
    // from the pieces and the date.
    const Case cases[] = {
        {std::make_pair(level0, level1), level0, level1},
        {std::nullopt, dailyPuzzle(pieces, day), weeklyPuzzle(pieces, day)},
        // Taken from elsewhere is no reason to skip the check: a broken level leaves the default.
        {std::make_pair(std::string("not a level"), level1), "", level1},
    };
    for (const Case& c : cases) {
        fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        LocalPlatform local(data, VT_SOURCE_DATA_DIR);
        std::vector<std::string> asked;
        MadePuzzles made = [&](const CalendarDate& date) {
            asked.push_back(calendarDateText(date));
            return c.made;
        };
        setUpRemoteConfig(local, {std::nullopt, "2026-12-23", made});
        bool done = false;
        local.remoteConfig().fetch(0s, [&](FetchOutcome o) {
            onFetchComplete(local.remoteConfig(), local.log(), o);
            done = true;
        });
        local.setAnswersEveryFrame(true);
        local.pump();
        ASSERT_TRUE(done);
        // The callback is asked exactly once and with the configured date, also when it has
        // nothing to give.
        EXPECT_EQ(asked, std::vector<std::string>{"2026-12-23"});
        EXPECT_EQ(local.remoteConfig().getString("level6000"), c.daily);
        EXPECT_EQ(local.remoteConfig().getString("level6666"), c.weekly);
    }
}

TEST(RemoteUrl, TheLogShowsAUrlWithoutItsSecrets) {
    EXPECT_EQ(urlForLog("https://user:pw@example.org:8443/a/b.json?token=x#f"), "https://example.org:8443/a/b.json");
    EXPECT_EQ(urlForLog("http://example.org/cfg@2.json"), "http://example.org/cfg@2.json");
    EXPECT_EQ(urlScheme("HTTPS://example.org"), "https");
    EXPECT_EQ(urlScheme("/no/scheme"), "");
}

// 100 free cells and two pieces: solvable in countless ways, so not a level.
const char* const kOpenBoard = "0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 "
                               "0000000000 0000000000 0,1";

TEST(RemoteValues, OnlyPlayableLevelsAndPacingInRangeAreKept) {
    DirResources shipped(VT_SOURCE_DATA_DIR);
    PieceSet pieces = PieceSet::parse(*shipped.load("pieces")).value();
    const std::string level0 = *shipped.load("Levels/level0");
    struct Case {
        std::string key, value;
        bool kept;
    };
    // Pacing values run from 0 to 1440, both ends included, and must be digits throughout: a
    // number too long to store, a word or a hidden NUL after the 8 is refused. Level texts must be
    // complete, so a cut or a trailing NUL refuses them too, while an empty level6000 is kept.
    // Keys that the check does not know pass unchecked.
    const Case cases[] = {
        {"level0", level0, true},
        {"level6000", "", true},
        {"CRAZY", level0, true},
        {"level0", "not a level", false},
        {"level12", kOpenBoard, false},
        {"CRAZY", level0.substr(0, 50), false},
        {"level3", level0 + std::string(1, '\0'), false},
        {"firstAD", "8", true},
        {"frequencyAD", "1440", true},
        {"firstAD", "0", true},
        {"frequencyAD", "-1", false},
        {"frequencyAD", "1441", false},
        {"firstAD", "12345678901234567890123", false},
        {"firstAD", "eight", false},
        {"firstAD", std::string("8\0", 2), false},
        {"somethingElse", "anything", true},
    };
    for (const Case& c : cases) {
        // The result is the reason for a refusal; no value means the text is kept.
        std::optional<std::string> why = remoteValueRefusal(c.key, c.value, pieces);
        EXPECT_EQ(!why.has_value(), c.kept) << c.key << " = " << c.value << ": " << why.value_or("kept");
    }
}

// A broken or unsolvable level, fetched or remembered, is dropped with a line saying why: the shipped
// text stays in force, and the remembered file no longer holds it.
TEST_F(RemoteFetch, ABrokenOrUnsolvableRemoteLevelLeavesTheShippedOneInForce) {
    DirResources shipped(VT_SOURCE_DATA_DIR);
    const std::string level0 = *shipped.load("Levels/level0"), level1 = *shipped.load("Levels/level1");
    fs::path data = dir / "data";
    fs::create_directories(data);
    // Both files mix good and bad values, to show that a refused value is dropped alone: firstAD
    // is taken from the remembered file and later from the served one, while its neighbours are
    // refused.
    std::ofstream(data / "remote_config.json")
        << nlohmann::json({{"values", {{"level0", "1111 broken"}, {"firstAD", "3"}}}}).dump();
    std::ofstream(dir / "served.json") << nlohmann::json({{"level1", kOpenBoard}, {"frequencyAD", "-1"}, {"firstAD", "5"}}).dump();

    LocalPlatform local(data, VT_SOURCE_DATA_DIR);
    setUpRemoteConfig(local, {"file://" + (dir / "served.json").string(), std::nullopt, {}});
    RemoteConfig& remote = local.remoteConfig();
    remote.setDefaults({{"level0", level0}, {"level1", level1}, {"firstAD", "8"}, {"frequencyAD", "12"}});
    EXPECT_EQ(remote.getString("level0"), level0) << "the remembered broken text is dropped at once";
    EXPECT_EQ(remote.getString("firstAD"), "3") << "and the rest of what was remembered stays";
    // The file is rewritten without the refused value before any fetch, so the same broken text is
    // not met again at the next start.
    EXPECT_EQ(readBytes(data / "remote_config.json").find("broken"), std::string::npos);

    bool done = false;
    remote.fetch(0s, [&](FetchOutcome o) {
        onFetchComplete(remote, local.log(), o);
        done = true;
    });
    local.setAnswersEveryFrame(true);
    local.pump();
    ASSERT_TRUE(done);
    // The refused values were never remembered as good ones, so the defaults set above show
    // through, and firstAD moves from 3 to 5.
    EXPECT_EQ(remote.getString("level1"), level1);
    EXPECT_EQ(remote.getString("frequencyAD"), "12");
    EXPECT_EQ(remote.getString("firstAD"), "5");
    std::string logged = readBytes(data / "voxtangle.log");
    EXPECT_NE(logged.find("remembered value of \"level0\" refused (its level cannot be played"), std::string::npos) << logged;
    EXPECT_NE(logged.find("fetched value of \"level1\" refused (its level has more than one solution)"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("fetched value of \"frequencyAD\" refused (it is outside 0 to 1440 minutes)"), std::string::npos)
        << logged;
}

}  // namespace
}  // namespace vt
