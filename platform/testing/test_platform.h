#pragma once
// The whole platform bundle wired to recording implementations, for a test in one line:
//   TestPlatform tp;  SomeScene scene(tp.platform());  ...  EXPECT_TRUE(tp.log.contains("..."));
// The bundle points into this object, so it is neither copied nor moved.
#include "platform/platform.h"
#include "platform/testing/memory_documents.h"
#include "platform/testing/memory_prefs_store.h"
#include "platform/testing/memory_resources.h"
#include "platform/testing/memory_settings_store.h"
#include "platform/testing/recording_analytics.h"
#include "platform/testing/recording_audio.h"
#include "platform/testing/recording_cloud_sdk.h"
#include "platform/testing/recording_games_service.h"
#include "platform/testing/recording_identity_service.h"
#include "platform/testing/recording_log.h"
#include "platform/testing/recording_remote_config.h"
#include "platform/testing/recording_services.h"
#include "platform/testing/recording_share_sheet.h"
#include "platform/testing/recording_url_opener.h"
#include "platform/testing/recording_screen_capture.h"

namespace vt {

struct TestPlatform {
    TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    Platform& platform() { return bundle; }

    RecordingLog log;
    MemoryResources resources;
    MemorySettingsStore settings;
    MemoryPrefsStore prefs;
    RecordingAudio audio;
    SoundPlayer sound{audio, prefs};
    RecordingAnalytics analytics;
    RecordingGamesService games;
    RecordingShareSheet share;
    RecordingRemoteConfig remote;
    RecordingEventLog eventLog;
    RecordingRatePrompt ratePrompt;
    RecordingAds ads;
    NoticeBoard notices;
    RecordingUrlOpener urls;
    RecordingScreenCapture capture;
    RecordingConsole console;
    RecordingIntents intents;  // in the bundle too; the game uses it only when runtime is android
    RecordingCloudSdk cloud;
    RecordingIdentityService identity;
    MemoryDocuments documents;
    FixedCalendar calendar;

private:
    Platform bundle;
};

}  // namespace vt
