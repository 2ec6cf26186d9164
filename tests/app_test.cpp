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
                            "--screen", "720x1280"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(*ok.options.frames, 120);
    EXPECT_EQ(*ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(*ok.options.script, "s.txt");
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.screenW, 720);
    EXPECT_EQ(ok.options.screenH, 1280);
    EXPECT_DOUBLE_EQ(*parse({"--seconds", "2.5"}).options.seconds, 2.5);
    ParseResult services = parse({"--services-latency", "7000", "--games-offline", "--cloud-status", "UnavilableMissing"});
    ASSERT_TRUE(services.error.empty()) << services.error;
    EXPECT_EQ(services.options.servicesLatencyMs, 7000);
    EXPECT_TRUE(services.options.gamesOffline);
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
                         Bad{{"--cloud-status", "Broken"}, "--cloud-status"}}) {
        ParseResult r = parse(b.args);
        EXPECT_NE(r.error.find(b.says), std::string::npos) << b.args[0] << ": " << r.error;
    }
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
        "262 jump\n");
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.events[0].frame, 30);
    EXPECT_EQ(p.events[0].kind, ScriptEvent::Kind::key);
    EXPECT_EQ(p.events[1].name, "playButton");
    EXPECT_EQ(p.events[2].pixel, Vec2(270, 610));
    EXPECT_FLOAT_EQ(p.events[3].pixel.x, 300.5f);
    ASSERT_EQ(p.errors.size(), 4u);
    EXPECT_EQ(p.errors[0].rfind("line 7:", 0), 0u) << p.errors[0];
    EXPECT_EQ(p.errors[3].rfind("line 10:", 0), 0u) << p.errors[3];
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
