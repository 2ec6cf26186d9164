#pragma once
// Every outside facility the game reaches, bundled so a scene can be wired to real or recording ones.
// The pointers are never null once the game runs; tests wire the recording implementations.
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/calendar.h"
#include "platform/console.h"
#include "platform/cloud_sdk.h"
#include "platform/event_log.h"
#include "platform/display.h"
#include "platform/document_store.h"
#include "platform/games_service.h"
#include "platform/identity_service.h"
#include "common/log.h"
#include "platform/notice.h"
#include "platform/rate_prompt.h"
#include "platform/remote_config.h"
#include "platform/resources.h"
#include "platform/screen_capture.h"
#include "platform/android_share.h"
#include "platform/settings_store.h"
#include "platform/share.h"
#include "platform/sound.h"
#include "platform/url_opener.h"

namespace vt {

// The kind of device the game runs on; some scene objects are left out on some of them.
enum class RuntimePlatform { android, ios, webgl, standalone, tizen, other };

struct Platform {
    RuntimePlatform runtime = RuntimePlatform::standalone;
    Log* log = nullptr;
    Resources* resources = nullptr;
    SettingsStore* settings = nullptr;
    PrefsStore* prefs = nullptr;
    SoundPlayer* sound = nullptr;
    Analytics* analytics = nullptr;
    GamesService* games = nullptr;
    ShareSheet* share = nullptr;
    RemoteConfig* remote = nullptr;
    EventLog* eventLog = nullptr;
    RatePrompt* ratePrompt = nullptr;
    AdsService* ads = nullptr;
    NoticeBoard* notices = nullptr;  // short notices the window shows the player
    UrlOpener* urls = nullptr;
    ScreenCapture* capture = nullptr;
    Console* console = nullptr;  // the process's standard output
    android::Intents* intents = nullptr;  // only on Android; null elsewhere
    CloudSdk* cloud = nullptr;
    DocumentStore* documents = nullptr;
    Calendar* calendar = nullptr;
    DisplayMode* display = nullptr;  // null without a window
    // Null until the cloud SDK has made its identity service available.
    IdentityService* identity = nullptr;
};

}  // namespace vt
