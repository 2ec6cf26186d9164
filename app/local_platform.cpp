#include "app/local_platform.h"

namespace vt {

LocalPlatform::LocalPlatform(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir, bool echoLog)
    : log_(dataDir / "voxtangle.log", echoLog),
      resources_(resourceDir),
      settings_(dataDir / "settings.bin", dataDir / "settings.key", log_),
      prefs_(dataDir / "prefs.json", log_),
      sound_(std::make_unique<SoundPlayer>(silence_, prefs_)),
      analytics_(dataDir / "analytics.jsonl", log_),
      games_(log_),
      share_(log_),
      remote_(nullptr, "no source", mainThread_, log_, {dataDir / "remote_config.json", std::chrono::seconds(30),
                                                         std::chrono::seconds(60), nullptr}),
      eventLog_(analytics_),
      ratePrompt_(log_),
      ads_(log_),
      cloud_(mainThread_),
      documents_(dataDir, log_) {
    bundle_.log = &log_;
    bundle_.resources = &resources_;
    bundle_.settings = &settings_;
    bundle_.prefs = &prefs_;
    bundle_.sound = sound_.get();
    bundle_.analytics = &analytics_;
    bundle_.games = &games_;
    bundle_.share = &share_;
    bundle_.remote = &remote_;
    bundle_.eventLog = &eventLog_;
    bundle_.ratePrompt = &ratePrompt_;
    bundle_.ads = &ads_;
    bundle_.cloud = &cloud_;
    bundle_.documents = &documents_;
    bundle_.calendar = &calendar_;
}

void LocalPlatform::pump() {
    if (waitForAnswers_) remote_.waitForAnswers();
    mainThread_.drain();
    games_.pump();
}

void LocalPlatform::setAudio(AudioOutput& out) {
    sound_ = std::make_unique<SoundPlayer>(out, prefs_);
    bundle_.sound = sound_.get();
}

}  // namespace vt
