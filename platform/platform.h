#pragma once
// Every outside facility the game reaches, bundled so a scene can be wired to real or recording ones.
// The pointers are never null once the game runs; tests wire the recording implementations.
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/event_log.h"
#include "platform/games_service.h"
#include "platform/log.h"
#include "platform/rate_prompt.h"
#include "platform/remote_config.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "platform/share.h"
#include "platform/sound.h"

namespace vt {

struct Platform {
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
};

}  // namespace vt
