// The game's command line and the headless input scripts.
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "app/options.h"

namespace vt {
namespace {

ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "voxtangle");
    return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryOptionAndRejectsBadOnesWithAMessage) {
    ParseResult ok = parse({"--headless", "--frames", "120", "--data-dir=/tmp/x", "--script", "s.txt", "--seed", "7",
                            "--screen", "720x1280", "--copy-data"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_TRUE(ok.options.copyData);
    EXPECT_EQ(*ok.options.frames, 120);
    EXPECT_EQ(*ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(*ok.options.script, "s.txt");
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.screenW, 720);
    EXPECT_EQ(ok.options.screenH, 1280);
    EXPECT_DOUBLE_EQ(*parse({"--seconds", "2.5"}).options.seconds, 2.5);
    ParseResult remote = parse({"--remote-config", "https://example.org/c.json", "--date=2024-02-29"});
    ASSERT_TRUE(remote.error.empty()) << remote.error;
    EXPECT_EQ(*remote.options.remoteConfig, "https://example.org/c.json");
    EXPECT_EQ(*remote.options.date, "2024-02-29");
    ParseResult services = parse({"--services-latency", "7000", "--games-offline", "--cloud-status", "UnavilableMissing",
                                  "--games-sign-in-delay", "6000"});
    ASSERT_TRUE(services.error.empty()) << services.error;
    EXPECT_EQ(services.options.servicesLatencyMs, 7000);
    EXPECT_TRUE(services.options.gamesOffline);
    EXPECT_EQ(services.options.gamesSignInDelayMs, 6000);
    EXPECT_EQ(*services.options.cloudStatus, "UnavilableMissing");

    struct Bad {
        std::vector<const char*> args;
        const char* says;
    };
    for (const Bad& b : {Bad{{"--bogus"}, "unknown option --bogus"}, Bad{{"--frames"}, "--frames"},
                         Bad{{"--frames", "-3"}, "--frames"}, Bad{{"--seconds", "soon"}, "--seconds"},
                         Bad{{"--screen", "540"}, "--screen"}, Bad{{"--screen", "0x960"}, "--screen"},
                         Bad{{"--window", "axb"}, "--window"}, Bad{{"--seed", "x"}, "--seed"},
                         Bad{{"--services-latency", "-1"}, "--services-latency"},
                         Bad{{"--games-sign-in-delay", "soon"}, "--games-sign-in-delay"},
                         Bad{{"--cloud-status", "Broken"}, "--cloud-status"},
                         Bad{{"--remote-config"}, "--remote-config"}, Bad{{"--date", "2023-02-29"}, "--date"},
                         Bad{{"--date", "23-12-2026"}, "--date"},
                         Bad{{"--copy-data"}, "--copy-data is for --headless runs"}}) {
        ParseResult r = parse(b.args);
        EXPECT_NE(r.error.find(b.says), std::string::npos) << b.args[0] << ": " << r.error;
    }
}

// Every number on the command line is read the same strict way: what one option refuses, all do.
TEST(CommandLine, NumbersAreStrictAndBoundedForEveryOption) {
    struct Case {
        std::vector<const char*> args;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {{"--seconds", "10"}, true},          {{"--seconds", "2.5"}, true},
        {{"--seconds", "3."}, true},          {{"--seconds", "0"}, true},
        {{"--seconds", "10000000"}, true},    {{"--seconds", "10000000.5"}, false},
        {{"--seconds", "inf"}, false},        {{"--seconds", "nan"}, false},
        {{"--seconds", "0x1p3"}, false},      {{"--seconds", " 1"}, false},
        {{"--seconds", "1 "}, false},         {{"--seconds", "1e3"}, false},
        {{"--seconds", "-1"}, false},         {{"--seconds", "+1"}, false},
        {{"--seconds", ".5"}, false},         {{"--seconds", "1.2.3"}, false},
        {{"--seconds", "200000000000000000"}, false},
        {{"--seconds", ""}, false},           {{"--frames", "0"}, true},
        {{"--frames", "600000000000"}, false}, {{"--frames", " 5"}, false},
        {{"--frames", "+5"}, false},          {{"--frames", "0x10"}, false},
        {{"--frames", "99999999999999999999"}, false},
        {{"--seed", "18446744073709551615"}, true}, {{"--seed", "-1"}, false},
        {{"--seed", "18446744073709551616"}, false}, {{"--seed", "0x10"}, false},
        {{"--screenshot-frame", "-1"}, false}, {{"--screenshot-frame", "5"}, true},
        {{"--screen", "+5x5"}, false},        {{"--screen", "5x 5"}, false},
        {{"--screen", "16385x10"}, false},    {{"--window", "800x600"}, true},
    };
    for (const Case& c : cases) {
        ParseResult r = parse(c.args);
        EXPECT_EQ(r.error.empty(), c.accepted) << c.args[0] << " '" << c.args[1] << "': " << r.error;
        if (!c.accepted) {
            EXPECT_EQ(r.error.rfind(c.args[0], 0), 0u) << "the message names the option: " << r.error;
        }
    }
    EXPECT_DOUBLE_EQ(*parse({"--seconds=0.25"}).options.seconds, 0.25);
    EXPECT_EQ(parse({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615ull);
}

TEST(InputScript, ParsesEventsInFrameOrderAndReportsBadLinesByNumber) {
    ScriptParse p = parseScript(
        "# a comment line\n"
        "200 press 270 610   # pointer down\n"
        "30 key back\n"
        "120 widget playButton\n"
        "201 move 300.5 640\n"
        "\n"
        "x press 1 2\n"
        "260 release 300\n"
        "261 key menu\n"
        "262 jump\n"
        "263 press inf 10\n"
        "264 move 0x1p3 10\n"
        "265 release 10 nan\n");
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.events[0].frame, 30);
    EXPECT_EQ(p.events[0].kind, ScriptEvent::Kind::key);
    EXPECT_EQ(p.events[1].name, "playButton");
    EXPECT_EQ(p.events[2].pixel, Vec2(270, 610));
    EXPECT_FLOAT_EQ(p.events[3].pixel.x, 300.5f);
    ASSERT_EQ(p.errors.size(), 7u);
    EXPECT_EQ(p.errors[0].rfind("line 7:", 0), 0u) << p.errors[0];
    EXPECT_EQ(p.errors[3].rfind("line 10:", 0), 0u) << p.errors[3];
    EXPECT_EQ(p.errors[6].rfind("line 13:", 0), 0u) << p.errors[6];
}

TEST(InputScript, WheelNotchesAreWholeNumbersWithinTwentyEitherWay) {
    for (const char* good : {"5 wheel 1", "5 wheel -3", "5 wheel 20", "5 wheel -20"}) {
        ScriptParse p = parseScript(good);
        ASSERT_EQ(p.events.size(), 1u) << good;
        EXPECT_EQ(p.events[0].kind, ScriptEvent::Kind::wheel);
    }
    for (const char* bad : {"5 wheel 0", "5 wheel 21", "5 wheel -99999999999999999999", "5 wheel 1.5", "5 wheel",
                            "5 wheel 1 2"})
        EXPECT_EQ(parseScript(bad).errors.size(), 1u) << bad;
    Input in;
    size_t cursor = 0;
    feedFrame(parseScript("1 wheel 2\n1 wheel -3\n").events, cursor, 1, in);
    EXPECT_EQ(in.wheelSteps(), -1) << "the notches of a frame add up";
}

TEST(InputScript, FeedsEachFrameItsOwnEvents) {
    ScriptParse p = parseScript("2 key back\n3 press 10 20\n3 release 10 20\n");
    Input in;
    size_t cursor = 0;
    feedFrame(p.events, cursor, 1, in);
    EXPECT_FALSE(in.backKeyDown());
    feedFrame(p.events, cursor, 2, in);
    EXPECT_TRUE(in.backKeyDown());
    EXPECT_EQ(cursor, 1u);
    feedFrame(p.events, cursor, 3, in);
    EXPECT_EQ(cursor, 3u);
}

}  // namespace
}  // namespace vt
