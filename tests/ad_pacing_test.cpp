// Advert pacing: the threshold moves a minute later with every advert requested.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "platform/testing/test_platform.h"
#include "screens/interstitial_behaviour.h"

namespace vt {
namespace {

struct AdPacing : ::testing::Test {
    TestPlatform tp;
    double now = 0;
    std::unique_ptr<Scene> scene;
    interstitialBehaviour* ads = nullptr;

    void SetUp() override {
        scene = std::make_unique<Scene>(tp.platform());
        scene->setRealClock([this] { return now; });
        ads = &scene->create("GameController").add<interstitialBehaviour>();
        scene->load();
    }
    int requestsAt(std::initializer_list<double> times) {
        for (double t : times) {
            now = t;
            ads->showAD();
        }
        return ads->counter;
    }
};

TEST_F(AdPacing, TheDefaultsGiveTwentyMinutesThenOneMoreMinutePerAdvert) {
    tp.remote.setDefaults({{"firstAD", "8"}, {"frequencyAD", "12"}});
    EXPECT_EQ(requestsAt({1199}), 0);
    EXPECT_EQ(requestsAt({1200}), 1);
    EXPECT_EQ(requestsAt({1259}), 1);
    EXPECT_EQ(requestsAt({1260}), 2);
    EXPECT_EQ(tp.eventLog.events, (std::vector<std::string>{"ADSHOWN", "ADSHOWN"}));
    EXPECT_TRUE(tp.log.contains("showing AD..."));
    EXPECT_EQ(tp.ads.initialized, std::vector<std::string>{"3141592"});
}

TEST_F(AdPacing, LateLevelStartsEachRequestOneUntilTheCountCatchesUp) {
    tp.remote.setDefaults({{"firstAD", "8"}, {"frequencyAD", "12"}});
    EXPECT_EQ(requestsAt({1500, 1530, 1560}), 3);  // thresholds 1200, 1260 and 1320 s
}

struct RemoteValues {
    const char* first;
    const char* frequency;
    double firstThreshold;
};

// Each case on fresh services and a fresh scene.
struct AdPacingValues : AdPacing, ::testing::WithParamInterface<RemoteValues> {};

TEST_P(AdPacingValues, ThatAreNotWholeNumbersFallBackToFourAndFiveMinutes) {
    RemoteValues c = GetParam();
    tp.remote.setDefaults({{"firstAD", c.first}, {"frequencyAD", c.frequency}});
    EXPECT_EQ(requestsAt({c.firstThreshold - 1}), 0) << c.first << "/" << c.frequency;
    EXPECT_EQ(requestsAt({c.firstThreshold}), 1) << c.first << "/" << c.frequency;
}

INSTANTIATE_TEST_SUITE_P(AdPacing, AdPacingValues,
                         ::testing::Values(RemoteValues{"", "abc", 540}, RemoteValues{" 2 ", "+1", 180},
                                           RemoteValues{"0", "0", 0}, RemoteValues{"99999999999", "1", 300},
                                           RemoteValues{"1.5", "2", 360}));

TEST_F(AdPacing, TheAdvertIsShownOnceTheServiceHasOneReady) {
    tp.ads.ready = false;
    ads->ShowAd();
    for (int k = 0; k < 30; ++k) scene->frame(1.0 / 60.0);
    EXPECT_TRUE(tp.ads.shows.empty());
    EXPECT_GE(tp.ads.readyChecks, 2);
    tp.ads.ready = true;
    for (int k = 0; k < 15; ++k) scene->frame(1.0 / 60.0);
    EXPECT_EQ(tp.ads.shows, std::vector<std::string>{"video"});
    EXPECT_EQ(ads->counter, 0) << "ShowAd skips the pacing and the count";
}

}  // namespace
}  // namespace vt
