// The cloud SDK's dependency statuses and its local stand-in.
#include <gtest/gtest.h>

#include "platform/local/local_cloud_sdk.h"

namespace vt {
namespace {

TEST(CloudSdk, StatusNamesAreTheSdksOwnSpellingAndReadBack) {
    const std::pair<DependencyStatus, const char*> table[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(static_cast<int>(table[i].first), i);
        EXPECT_EQ(dependencyStatusName(table[i].first), table[i].second);
        EXPECT_EQ(dependencyStatusFromName(table[i].second), table[i].first);
    }
    EXPECT_EQ(dependencyStatusName(static_cast<DependencyStatus>(42)), "UnavailableOther");
    for (const char* bad : {"", "UnavailableMissing", "available", "Available "})
        EXPECT_FALSE(dependencyStatusFromName(bad)) << bad;
}

TEST(CloudSdk, LocalAnswersArriveAtTheNextDrainWithTheConfiguredStatus) {
    MainThreadQueue queue;
    LocalCloudSdk sdk(queue, DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(sdk.checkDependencies(), DependencyStatus::UnavailableUpdating);
    std::vector<DependencyStatus> seen;
    bool fixed = false;
    sdk.checkAndFixDependencies([&](DependencyStatus s) { seen.push_back(s); });
    sdk.fixDependencies([&] { fixed = true; });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(fixed);
    queue.drain();
    EXPECT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::UnavailableUpdating});
    EXPECT_TRUE(fixed);
}

}  // namespace
}  // namespace vt
