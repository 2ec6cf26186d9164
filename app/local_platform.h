#pragma once
// The real desktop platform: every facility backed by files in the data folder.
#include <filesystem>
#include <memory>

#include "engine/scene.h"

#include "platform/local/dir_resources.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/local/file_documents.h"
#include "platform/local/file_log.h"
#include "platform/local/json_prefs_store.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/local_cloud_sdk.h"
#include "platform/local/local_games_service.h"
#include "platform/local/local_identity_service.h"
#include "platform/local/local_services.h"
#include "platform/local/local_screen_capture.h"
#include "platform/local/log_share_sheet.h"
#include "platform/local/local_remote_config.h"
#include "platform/local/null_audio_output.h"
#include "platform/local/service_worker.h"
#include "platform/local/xdg_url_opener.h"
#include "platform/local/system_calendar.h"
#include "platform/main_thread_queue.h"
#include "platform/platform.h"
#include "platform/window_requests.h"

namespace vt {

// How the local online services behave: how long their answers take, whether the games service can be
// reached, what the cloud SDK's dependency check reports, and what the games service knows.
struct LocalServiceOptions {
    double latencySeconds = 0.05;
    bool gamesOffline = false;
    double gamesSignInDelaySeconds = 0;  // the games sign-in's own time, beyond latencySeconds
    DependencyStatus cloudStatus = DependencyStatus::Available;
    GamesCatalogue catalogue;
    std::string playerName;  // the local games player's name; empty: "Player"
    // The services' two database files are opened by the caller (openGamesFile, openIdentityFile),
    // not by the constructor: the web page opens each in a step of its own before the scenes exist.
    bool openFilesLater = false;
};

class LocalPlatform {
public:
    // dataDir holds the player's files; resourceDir the shipped texts. echoLog: the log's lines also
    // go to stderr (headless runs and --verbose; a window keeps the player's terminal quiet). The
    // custom and social tokens the identity service accepts are checked against
    // resourceDir/identity-token.pub (64 hex digits); without that file they are refused.
    LocalPlatform(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir, bool echoLog = true,
                  LocalServiceOptions services = {});
    // Commits what is staged in the progress journal.
    ~LocalPlatform();
    // With openFilesLater: the games service's and the identity service's files, each once, before
    // the first scene is made. A file that cannot be used is kept, and a notice says so.
    void openGamesFile();
    void openIdentityFile();
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    // Replace the silent audio output or the logging share sheet (the desktop window does).
    // The shipped texts from elsewhere than the resource folder alone (the web page's packed levels,
    // which wrap it); set before the scenes are given the platform.
    void setResources(Resources& resources) { bundle_.resources = &resources; }
    void setAudio(AudioOutput& out);
    void setShare(ShareSheet& share) { bundle_.share = &share; }
    // The window's captures (into the pictures folder) instead of the headless ones (into the data folder).
    void setCapture(LocalScreenCapture& capture);
    // The scene the platform's in-scene parts draw into (headless captures); before its first frame.
    // The house adverts read its clock from then on.
    void attachScene(Scene& scene);
    Scene* attachedScene() const { return scene_; }
    // The standard-output texts go to the log instead (a window keeps the terminal quiet).
    void keepTerminalQuiet() { bundle_.console = &logConsole_; }
    // In a window the player closes an advert; headless it closes itself after its countdown.
    void setAdvertsCloseThemselves(bool closes) { ads_.setClosesItself(closes); }

    Platform& platform() { return bundle_; }
    // Where worker threads of the local services post their answers.
    MainThreadQueue& mainThread() { return mainThread_; }
    // Main thread, at the start of every frame: delivers every service's queued answers.
    // Returns whether an outside answer ran.
    bool pump();
    // Answers wait for the next pump: a loop that sleeps between frames must not sleep now.
    // Any thread (a signal came): no wait of the main thread on a worker goes on, running transfers and
    // statements give up. What was saved stays; answers not yet delivered never are.
    void interrupt() {
        worker_.interrupt();
        remote_.interrupt();
    }
    bool answersWaiting() const { return mainThread_.pending() > 0 || worker_.inFlight() > 0 || journal_.pending(); }
    LocalGamesService& games() { return games_; }
    // Where fetches go: the configured URL, else the built-in daily and weekly puzzles (app wiring).
    LocalRemoteConfig& remoteConfig() { return remote_; }
    // Headless runs: each frame first waits for the answers of fetches already started, so an answer
    // reaches the game at the same frame on every run.
    void setAnswersEveryFrame(bool wait) { waitForAnswers_ = wait; }
    LocalCloudSdk& cloud() { return cloud_; }
    LocalIdentityService& identity() { return identity_; }
    // The clock the services' delay is measured on (the scene's real time); main thread, before play.
    void setServicesClock(std::function<double()> clock) { worker_.setClock(std::move(clock)); }
    SystemCalendar& calendar() { return calendar_; }
    Log& log() { return log_; }
    NoticeBoard& notices() { return notices_; }

private:
    void writeHeadlessCaptures();

    std::filesystem::path dataDir_;
    FileLog log_;
    // Before the stores: a save cut short is completed before they read their files.
    ProgressJournal journal_;
    MainThreadQueue mainThread_;
    NoticeBoard notices_;  // before the services that post to it
    DirResources resources_;
    EncryptedSettingsStore settings_;
    JsonPrefsStore prefs_;
    NullAudioOutput silence_;
    std::unique_ptr<SoundPlayer> sound_;
    JsonlAnalytics analytics_;
    LocalGamesService games_;
    LogShareSheet share_;
    LocalRemoteConfig remote_;  // after mainThread_: its worker posts there until it is joined
    LocalEventLog eventLog_;
    XdgUrlOpener urls_{log_, &notices_};
    DialogRatePrompt ratePrompt_;  // after urls_: "Rate Now" opens the store page
    HouseAds ads_;
    LocalScreenCapture headlessCapture_;
    LocalScreenCapture* capture_ = &headlessCapture_;
    StdoutConsole console_;
    LogConsole logConsole_{log_};
    Scene* scene_ = nullptr;
    LocalCloudSdk cloud_;
    LocalIdentityService identity_;
    FileDocuments documents_;
    SystemCalendar calendar_;
    Platform bundle_;
    bool waitForAnswers_ = false;
    // Last, so it is the first to go: it finishes its jobs while the services' files are still open.
    ServiceWorker worker_;
};

}  // namespace vt
