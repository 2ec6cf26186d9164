#include "platform/testing/test_platform.h"

namespace vt {

TestPlatform::TestPlatform() {
    bundle.log = &log;
    bundle.resources = &resources;
    bundle.settings = &settings;
    bundle.prefs = &prefs;
    bundle.sound = &sound;
    bundle.analytics = &analytics;
    bundle.games = &games;
    bundle.share = &share;
    bundle.remote = &remote;
    bundle.eventLog = &eventLog;
    bundle.ratePrompt = &ratePrompt;
    bundle.ads = &ads;
    bundle.notices = &notices;
    bundle.urls = &urls;
    bundle.capture = &capture;
    bundle.console = &console;
    bundle.intents = &intents;
    bundle.cloud = &cloud;
    bundle.identity = &identity;
    bundle.documents = &documents;
    bundle.calendar = &calendar;
}

}  // namespace vt
