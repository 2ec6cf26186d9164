#include "app/local_platform.h"

#include "levelplay/game_config.h"
#include "scenes/scene_sketch.h"

namespace vt {

LocalPlatform::LocalPlatform(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir, bool echoLog)
    : log_(dataDir / "voxtangle.log", echoLog),
      resources_(resourceDir),
      settings_(dataDir / "settings.bin", dataDir / "settings.key", log_),
      prefs_(dataDir / "prefs.json", log_),
      sound_(std::make_unique<SoundPlayer>(silence_, prefs_)),
      analytics_(dataDir / "analytics.jsonl", log_),
      games_(log_),
      share_(log_, notices_),
      remote_(nullptr, "no source", mainThread_, log_, {dataDir / "remote_config.json", std::chrono::seconds(30),
                                                         std::chrono::seconds(60), nullptr}),
      eventLog_(analytics_),
      ratePrompt_(urls_, config::kStorePageUrl),
      ads_(log_, nullptr, true),
      headlessCapture_(log_, dataDir),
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
    bundle_.notices = &notices_;
    bundle_.urls = &urls_;
    bundle_.capture = capture_;
    bundle_.console = &console_;
    bundle_.cloud = &cloud_;
    bundle_.documents = &documents_;
    bundle_.calendar = &calendar_;
}

void LocalPlatform::attachScene(Scene& scene) {
    scene_ = &scene;
    ads_.setClock([&scene] { return scene.realTimeSinceStart(); });
}

void LocalPlatform::pump() {
    if (waitForAnswers_) remote_.waitForAnswers();
    mainThread_.drain();
    games_.pump();
    writeHeadlessCaptures();
}

void LocalPlatform::setCapture(LocalScreenCapture& capture) {
    capture_ = &capture;
    bundle_.capture = capture_;
}

// Without a window nothing is drawn: a capture is a sketch of the screens, written at the next frame start.
void LocalPlatform::writeHeadlessCaptures() {
    if (capture_ != &headlessCapture_ || !scene_ || !headlessCapture_.hasPending()) return;
    int w = static_cast<int>(scene_->screenSize().x), h = static_cast<int>(scene_->screenSize().y);
    std::vector<uint8_t> picture = sketchScene(*scene_, w, h);
    for (const std::string& name : headlessCapture_.takePending()) headlessCapture_.write(name, w, h, picture);
}

void LocalPlatform::setAudio(AudioOutput& out) {
    sound_ = std::make_unique<SoundPlayer>(out, prefs_);
    bundle_.sound = sound_.get();
}

}  // namespace vt
