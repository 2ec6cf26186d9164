#include "app/local_platform.h"

#include <fstream>
#include <iterator>

#include "common/messages.h"
#include "levelmodel/game_config.h"
#include "scenes/scene_sketch.h"

namespace vt {

namespace {

std::optional<TokenPublicKey> readTokenKey(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto key = parsePublicKey(text);
    if (!key) log.error(file.string() + " is not a public key of 64 hex digits: tokens are refused");
    return key;
}

}  // namespace

LocalPlatform::LocalPlatform(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir, bool echoLog,
                             LocalServiceOptions services)
    : dataDir_(dataDir),
      log_(dataDir / "voxtangle.log", echoLog),
      journal_(dataDir / "progress.journal", log_),
      resources_(resourceDir),
      settings_(dataDir / "settings.bin", dataDir / "settings.key", log_),
      prefs_(dataDir / "prefs.json", log_),
      sound_(std::make_unique<SoundPlayer>(silence_, prefs_)),
      analytics_(dataDir / "analytics.jsonl", log_),
      games_(log_, worker_, std::move(services.catalogue), services.playerName),
      share_(log_, notices_),
      remote_(nullptr, "no source", mainThread_, log_, {dataDir / "remote_config.json", std::chrono::seconds(30),
                                                         std::chrono::seconds(60), nullptr}),
      eventLog_(analytics_),
      ratePrompt_(urls_, config::kStorePageUrl),
      ads_(log_, nullptr, true),
      headlessCapture_(log_, dataDir),
      cloud_([this](std::function<void()> answer) { worker_.answerLater(std::move(answer)); }, services.cloudStatus),
      identity_(log_, worker_, games_, readTokenKey(resourceDir / "identity-token.pub", log_)),
      documents_(dataDir, log_) {
    // The stored progress and the statistics (and the options) are saved as one unit.
    settings_.setJournal(&journal_);
    documents_.setJournal(&journal_);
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
    bundle_.identity = &identity_;
    worker_.setLatency(services.latencySeconds);
    games_.setOffline(services.gamesOffline);
    games_.setSignInDelay(services.gamesSignInDelaySeconds);
    bundle_.documents = &documents_;
    bundle_.calendar = &calendar_;
    if (!services.openFilesLater) {
        openGamesFile();
        openIdentityFile();
    }
}

// A file that cannot be used now is kept for the next start; this session plays without the service.
void LocalPlatform::openGamesFile() {
    if (!games_.open(dataDir_ / "games.db"))
        notices_.post(tr("Achievements and leaderboards are unavailable\nTheir file could not be opened; it is kept"));
}

void LocalPlatform::openIdentityFile() {
    if (!identity_.open(dataDir_ / "identity.db"))
        notices_.post(tr("Sign-in is unavailable\nIts file could not be opened; it is kept"));
}

void LocalPlatform::attachScene(Scene& scene) {
    scene_ = &scene;
    ads_.setClock([&scene] { return scene.realTimeSinceStart(); });
}

LocalPlatform::~LocalPlatform() { journal_.commit(); }

bool LocalPlatform::pump() {
    journal_.commitWhenSettled();
    if (waitForAnswers_) remote_.waitForAnswers();
    bool answered = mainThread_.drain() > 0;
    answered = worker_.pump() || answered;
    writeHeadlessCaptures();
    return answered;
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
