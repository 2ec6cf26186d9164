#pragma once
// The real desktop platform: every facility backed by files in the data folder.
#include <filesystem>
#include <memory>

#include "platform/local/dir_resources.h"
#include "platform/local/encrypted_settings_store.h"
#include "platform/local/file_documents.h"
#include "platform/local/file_log.h"
#include "platform/local/json_prefs_store.h"
#include "platform/local/jsonl_analytics.h"
#include "platform/local/local_cloud_sdk.h"
#include "platform/local/local_games_service.h"
#include "platform/local/local_services.h"
#include "platform/local/log_share_sheet.h"
#include "platform/local/local_remote_config.h"
#include "platform/local/null_audio_output.h"
#include "platform/local/system_calendar.h"
#include "platform/main_thread_queue.h"
#include "platform/platform.h"

namespace vt {

class LocalPlatform {
public:
    // dataDir holds the player's files; resourceDir the shipped texts. echoLog: the log's lines also
    // go to stderr (headless runs and --verbose; a window keeps the player's terminal quiet).
    LocalPlatform(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir, bool echoLog = true);
    LocalPlatform(const LocalPlatform&) = delete;
    LocalPlatform& operator=(const LocalPlatform&) = delete;

    // Replace the silent audio output or the logging share sheet (the desktop window does).
    void setAudio(AudioOutput& out);
    void setShare(ShareSheet& share) { bundle_.share = &share; }

    Platform& platform() { return bundle_; }
    // Where worker threads of the local services post their answers.
    MainThreadQueue& mainThread() { return mainThread_; }
    // Main thread, at the start of every frame: delivers every service's queued answers.
    void pump();
    LocalGamesService& games() { return games_; }
    // Where fetches go: the configured URL, else the built-in daily and weekly puzzles (app wiring).
    LocalRemoteConfig& remoteConfig() { return remote_; }
    // Headless runs: each frame first waits for the answers of fetches already started, so an answer
    // reaches the game at the same frame on every run.
    void setAnswersEveryFrame(bool wait) { waitForAnswers_ = wait; }
    LocalCloudSdk& cloud() { return cloud_; }
    SystemCalendar& calendar() { return calendar_; }
    Log& log() { return log_; }

private:
    FileLog log_;
    MainThreadQueue mainThread_;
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
    LocalRatePrompt ratePrompt_;
    LocalAds ads_;
    LocalCloudSdk cloud_;
    FileDocuments documents_;
    SystemCalendar calendar_;
    Platform bundle_;
    bool waitForAnswers_ = false;
};

}  // namespace vt
