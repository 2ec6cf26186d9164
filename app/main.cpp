// voxtangle: the game. A desktop window by default; --headless for tests and scripts.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/local_platform.h"
#include "app/options.h"
#include "app/remote_setup.h"
#include "app/stop_signals.h"
#include "common/messages.h"
#include "levelgen/daily_puzzles.h"
#include "platform/local/atomic_file.h"
#include "platform/local/data_dir.h"
#include "platform/local/data_dir_lock.h"
#include "platform/local/shipped_data.h"
#include "screens/games_catalogue.h"

#ifdef VT_HAVE_DESKTOP
#include "desktop/desktop_app.h"
#include "desktop/desktop_window.h"
#include "desktop/desktop_share_sheet.h"
#include "desktop/sdl_audio_output.h"
#endif

namespace {

// The exit status of a second instance on a data folder that one already uses.
constexpr int kAlreadyRunning = 3;
// A script of this size already holds hundreds of thousands of events.
constexpr size_t kMaxScriptBytes = size_t{16} * 1024 * 1024;

// The player's data folder, held for the session, and the platform on its files.
struct PlayerFiles {
    vt::DataDir dir;
    // With --copy-data: the private copy dir points to; declared first, so it goes after the platform
    // and the lock that use it.
    std::unique_ptr<vt::DataFolderCopy> copy;
    std::unique_ptr<vt::DataDirLock> lock;
    std::unique_ptr<vt::LocalPlatform> local;
    int exitStatus = 0;  // when local is null: why the game cannot go on
};

PlayerFiles openPlayerFiles(const vt::Options& opt, const std::filesystem::path& shipped, bool echoLog) {
    PlayerFiles files;
    files.dir = vt::resolveDataDir(opt.dataDir);
    if (!files.dir.ok()) {
        std::cerr << "voxtangle: " << files.dir.error << "\n";
        files.exitStatus = 1;
        return files;
    }
    // A run on a copy reads the player's folder once, as it is, and writes only to the copy.
    std::filesystem::path copyOf;
    if (opt.copyData) {
        files.copy = std::make_unique<vt::DataFolderCopy>(files.dir.path);
        if (!files.copy->ok()) {
            std::cerr << "voxtangle: " << files.copy->error() << "\n";
            files.exitStatus = 1;
            return files;
        }
        copyOf = files.dir.path;
        files.dir.path = files.copy->path();
    }
    // Taken before any file of the folder is opened, and held until the process ends.
    files.lock = std::make_unique<vt::DataDirLock>(files.dir.path);
    if (files.lock->state() == vt::DataDirLock::State::heldElsewhere) {
        std::cerr << "voxtangle: " << files.lock->error() << "\n";
        files.exitStatus = kAlreadyRunning;
        return files;
    }
    const int staleRemoved = files.lock->locked() ? vt::removeStaleTemporaries(files.dir.path) : 0;

    vt::LocalServiceOptions services;
    services.latencySeconds = static_cast<double>(opt.servicesLatencyMs) / 1000.0;
    services.gamesOffline = opt.gamesOffline;
    services.gamesSignInDelaySeconds = static_cast<double>(opt.gamesSignInDelayMs) / 1000.0;
    if (opt.cloudStatus)
        if (std::optional<vt::DependencyStatus> status = vt::dependencyStatusFromName(*opt.cloudStatus))
            services.cloudStatus = *status;
    services.catalogue = vt::gamesCatalogue();
    files.local = std::make_unique<vt::LocalPlatform>(files.dir.path, shipped, echoLog, std::move(services));
    vt::LocalPlatform& local = *files.local;
    local.log().info("shipped data from " + shipped.string());
    // The options accept only names that dependencyStatusFromName knows.
    if (opt.cloudStatus)
        if (auto status = vt::dependencyStatusFromName(*opt.cloudStatus)) local.cloud().setStatus(*status);
    if (opt.date)
        if (auto d = vt::parseCalendarDate(*opt.date)) local.calendar().fix(vt::dayNumber(d->year, d->month, d->day));
    if (files.copy) local.log().info("playing on a copy of " + copyOf.string() + " in " + files.dir.path.string());
    if (!files.lock->locked())
        local.log().error(files.lock->error() + "; another instance could overwrite this one's files");
    if (staleRemoved > 0)
        local.log().info("removed " + std::to_string(staleRemoved) + " temporary file(s) left by an interrupted write");
    return files;
}

// The input script, read before anything else so a bad one costs nothing.
bool readScript(const vt::Options& opt, std::vector<vt::ScriptEvent>& script, std::vector<std::string>& errors) {
    if (!opt.script) return true;
    std::string why;
    std::optional<std::string> text = vt::readWholeFile(*opt.script, why, kMaxScriptBytes);
    if (!text) {
        std::cerr << "voxtangle: cannot read the script " << *opt.script << ": "
                  << (why.empty() ? "no such file" : why) << "\n";
        return false;
    }
    vt::ScriptParse parsed = vt::parseScript(*text);
    script = std::move(parsed.events);
    errors = std::move(parsed.errors);
    return true;
}

#ifdef VT_HAVE_DESKTOP
// The settings page's fullscreen switch, on the window.
class WindowDisplay final : public vt::DisplayMode {
public:
    explicit WindowDisplay(vt::DesktopWindow& window) : window_(window) {}
    bool fullscreen() const override { return window_.isFullscreen(); }
    void setFullscreen(bool on) override { window_.setFullscreen(on); }

private:
    vt::DesktopWindow& window_;
};

// The window opens first, before the data folder is touched: a player sees it at once, a machine
// without a display gets one plain line and nothing written, and the scene is built for the
// window's real size (the camera fit reads the screen size once, when it is created).
int runWindow(const vt::Options& opt, const std::filesystem::path& shipped) {
    vt::DesktopOptions d;
    if (opt.window) {
        size_t x = opt.window->find('x');
        d.windowWidth = std::stoi(opt.window->substr(0, x));
        d.windowHeight = std::stoi(opt.window->substr(x + 1));
    }
    d.fullscreen = opt.fullscreen;
    d.verbose = opt.verbose;
    if (opt.screenshot) {
        d.screenshotPath = *opt.screenshot;
        d.screenshotAtFrame = opt.screenshotFrame;
    }
    vt::DesktopWindow window(d);
    vt::DesktopStatus status = window.open();
    if (status == vt::DesktopStatus::noDisplay) {
        std::cerr << "no display: use --headless\n";
        return 1;
    }
    if (status != vt::DesktopStatus::ok) {
        std::cerr << "voxtangle: " << vt::describe(status) << "\n";
        return 1;
    }

    PlayerFiles files = openPlayerFiles(opt, shipped, opt.verbose);
    if (!files.local) return files.exitStatus;
    vt::LocalPlatform& local = *files.local;
    window.setLog(&local.log());
    vt::setUpRemoteConfig(local, {opt.remoteConfig, opt.date, {}});

    // Audio and sharing must be in the bundle before the scene copies it.
    vt::SdlAudioOutput audio(&local.log(), opt.verbose);
    local.setAudio(audio);
    // Shared pictures are captured into the game's own folder, which keeps only the latest of each
    // kind of share; the share sheet keeps a copy of each for the player in their pictures folder.
    vt::DesktopShareSheet share(local.log(), local.notices(), [own = files.dir.path] {
        std::filesystem::path pictures = vt::userPicturesDir();
        return pictures.empty() ? own / "shared" : pictures / "Voxtangle";
    });
    local.setShare(share);
    local.setAdvertsCloseThemselves(false);
    if (!opt.verbose) local.keepTerminalQuiet();
    vt::LocalScreenCapture capture(local.log(), files.dir.path / "pictures");
    local.setCapture(capture);
    window.setCapture(&capture);

    WindowDisplay display(window);
    local.platform().display = &display;

    // One game: its scenes reach the local platform as a service, and write to its log.
    vt::Game game(&local.log());
    game.provide(local.platform());
    vt::SceneStack& stack = game.startScenes(opt.seed, window.drawableSize());
    // In a window, real time is the wall clock (the advert pacing reads it), not the sum of frames.
    auto started = std::chrono::steady_clock::now();
    vt::GameSession session(stack, local, opt.scene == "run", [started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    });
    vt::SettingsStore* settings = local.platform().settings;
    window.setOnBackground([settings] { settings->saveIfUnsaved(); });
    local.mainThread().setOnPost(window.waker());
    window.setWorkPending([&local] { return local.answersWaiting(); });
    audio.setOnOpened(window.waker());
    window.setAudio(&audio);
    // A signal closes the window as its close button does (SDL leaves our handlers in place).
    vt::StopSignals::setOnStop([&local, close = window.closer()] {
        local.interrupt();
        close();
    });
    window.run(stack);
    local.mainThread().setOnPost({});
    // Quit, window close and a signal all end here.
    settings->saveIfUnsaved();
    vt::StopSignals::setOnStop({});
    return 0;
}
#endif

int runHeadlessGame(const vt::Options& opt, const std::filesystem::path& shipped,
                    std::vector<vt::ScriptEvent> script, const std::vector<std::string>& scriptErrors) {
    PlayerFiles files = openPlayerFiles(opt, shipped, true);
    if (!files.local) return files.exitStatus;
    vt::LocalPlatform& local = *files.local;
    for (auto& e : scriptErrors) local.log().error("script " + opt.script.value_or("") + ": " + e);
    vt::setUpRemoteConfig(local, {opt.remoteConfig, opt.date, {}});

    local.setAnswersEveryFrame(true);  // the same script gives the same log, whatever the worker's speed
    vt::Game game(&local.log());
    game.provide(local.platform());
    vt::SceneStack& stack = game.startScenes(opt.seed, {static_cast<float>(opt.screenW), static_cast<float>(opt.screenH)});
    vt::GameSession session(stack, local, opt.scene == "run");

    vt::HeadlessRun run;
    if (opt.frames)
        run.maxFrames = *opt.frames;
    else
        run.maxFrames = static_cast<long long>(std::llround((opt.seconds ? *opt.seconds : 10.0) * 60.0));
    run.script = std::move(script);
    // A signal ends the frame loop (the flag) and every wait on a worker in it (the hook): the run then
    // ends after the frame in progress and saves, as at quit.
    run.stop = vt::StopSignals::flag();
    vt::StopSignals::setOnStop([&local] { local.interrupt(); });
    long long frames = vt::runHeadless(stack, run);
    local.platform().settings->saveIfUnsaved();
    const int signal = vt::StopSignals::received();
    local.log().info("headless run ended after " + std::to_string(frames) + " frames" +
                     (stack.front().quitRequested() ? " (the game asked to end)" : "") +
                     (signal != 0 ? " (stopped by signal " + std::to_string(signal) + ")" : ""));
    vt::StopSignals::setOnStop({});
    return 0;
}

int runGame(const vt::Options& opt) {
    std::vector<vt::ScriptEvent> script;
    std::vector<std::string> scriptErrors;
    if (!readScript(opt, script, scriptErrors)) return 2;

#ifdef VT_SOURCE_DATA_DIR
    const std::filesystem::path harnessData = VT_SOURCE_DATA_DIR;  // the web build's Node game only
#else
    const std::filesystem::path harnessData;
#endif
    vt::ShippedData shipped = vt::findShippedData(vt::currentExecutable(), vt::processEnvironment, harnessData);
    if (!shipped.ok()) {
        std::cerr << "voxtangle: " << shipped.error() << "\n";
        return 1;
    }
    // The catalogues of the player's texts ship with the levels (locale/<language>/LC_MESSAGES).
    vt::useMessageCatalogues((shipped.path / "locale").string());

    if (!opt.headless) {
#ifdef VT_HAVE_DESKTOP
        return runWindow(opt, shipped.path);
#else
        std::cerr << "no display: use --headless\n";
        return 1;
#endif
    }
    return runHeadlessGame(opt, shipped.path, std::move(script), scriptErrors);
}

int runMain(int argc, char** argv) {
    vt::ParseResult parsed = vt::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "voxtangle: " << parsed.error << "\nTry 'voxtangle --help' for the options.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << vt::usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "voxtangle " << VT_VERSION << "\n";
        return 0;
    }
    return runGame(parsed.options);
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts, and before the data folder is touched: a signal is heard from the start.
    vt::StopSignals::watch();
    // Anything that escapes (an allocation that fails, a library that throws) ends the game with one line
    // and a failure status, never with an abort and no word.
    try {
        int status = runMain(argc, argv);
        vt::StopSignals::shutdownDone();
        return status;
    } catch (const std::exception& e) {
        std::cerr << "voxtangle: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "voxtangle: stopped by an unexpected error\n";
    }
    return 1;
}
