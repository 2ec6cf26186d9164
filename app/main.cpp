// voxtangle: the game. A desktop window by default; --headless for tests and scripts.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/headless_runner.h"
#include "app/local_platform.h"
#include "app/options.h"
#include "platform/local/atomic_file.h"
#include "platform/local/data_dir.h"
#include "platform/local/data_dir_lock.h"
#include "scenes/game_scene.h"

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
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

// Shipped texts: $VOXTANGLE_DATA, else the data folder of the source tree the game was built from.
std::filesystem::path resourceDir() {
    if (const char* env = std::getenv("VOXTANGLE_DATA"); env && *env) return env;
    return VT_SOURCE_DATA_DIR;
}

// Builds and loads the game scene for a screen; the services answer at the start of each frame.
void startGame(vt::Scene& scene, vt::LocalPlatform& local, vt::Vec2 screen) {
    scene.setScreenSize(screen);
    vt::buildGameScene(scene);
    scene.load();
    vt::LocalPlatform* services = &local;
    scene.onFrameStart = [services] { services->pump(); };
}

#ifdef VT_HAVE_DESKTOP
// The window opens first, so the player sees it at once and the scene is built for its real size
// (the camera fit reads the screen size once, when it is created).
int runWindow(vt::LocalPlatform& local, const std::filesystem::path& dataDir, const vt::Options& opt) {
    vt::DesktopOptions d;
    if (opt.window) {
        size_t x = opt.window->find('x');
        d.windowWidth = std::stoi(opt.window->substr(0, x));
        d.windowHeight = std::stoi(opt.window->substr(x + 1));
    }
    d.fullscreen = opt.fullscreen;
    if (opt.screenshot) {
        d.screenshotPath = *opt.screenshot;
        d.screenshotAtFrame = opt.screenshotFrame;
    }
    d.log = &local.log();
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

    // Audio and sharing must be in the bundle before the scene copies it.
    vt::SdlAudioOutput audio(&local.log());
    local.setAudio(audio);
    vt::DesktopShareSheet share(local.log(), dataDir / "screenshots");
    local.setShare(share);
    window.setShareSheet(&share);

    vt::Scene scene(local.platform(), opt.seed);
    // In a window, real time is the wall clock (the advert pacing reads it), not the sum of frames.
    auto started = std::chrono::steady_clock::now();
    scene.setRealClock([started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    });
    startGame(scene, local, window.drawableSize());
    window.run(scene);
    return 0;
}
#endif

int runGame(const vt::Options& opt) {
    vt::DataDir dir = vt::resolveDataDir(opt.dataDir);
    if (!dir.ok()) {
        std::cerr << "voxtangle: " << dir.error << "\n";
        return 1;
    }
    // Taken before any file of the folder is opened, and held until the process ends.
    vt::DataDirLock folderLock(dir.path);
    if (folderLock.state() == vt::DataDirLock::State::heldElsewhere) {
        std::cerr << "voxtangle: " << folderLock.error() << "\n";
        return kAlreadyRunning;
    }
    const int staleRemoved = folderLock.locked() ? vt::removeStaleTemporaries(dir.path) : 0;

    std::vector<vt::ScriptEvent> script;
    std::vector<std::string> scriptErrors;
    if (opt.script) {
        std::string why;
        std::optional<std::string> text = vt::readWholeFile(*opt.script, why, kMaxScriptBytes);
        if (!text) {
            std::cerr << "voxtangle: cannot read the script " << *opt.script << ": "
                      << (why.empty() ? "no such file" : why) << "\n";
            return 2;
        }
        vt::ScriptParse parsed = vt::parseScript(*text);
        script = std::move(parsed.events);
        scriptErrors = std::move(parsed.errors);
    }

#ifndef VT_HAVE_DESKTOP
    if (!opt.headless) {
        std::cerr << "no display: use --headless\n";
        return 1;
    }
#endif

    vt::LocalPlatform local(dir.path, resourceDir());
    if (opt.cloudStatus) local.cloud().setStatus(*vt::dependencyStatusFromName(*opt.cloudStatus));
    if (!folderLock.locked()) local.log().error(folderLock.error() + "; another instance could overwrite this one's files");
    if (staleRemoved > 0)
        local.log().info("removed " + std::to_string(staleRemoved) + " temporary file(s) left by an interrupted write");
    for (auto& e : scriptErrors) local.log().error("script " + *opt.script + ": " + e);

#ifdef VT_HAVE_DESKTOP
    if (!opt.headless) return runWindow(local, dir.path, opt);
#endif

    vt::Scene scene(local.platform(), opt.seed);
    startGame(scene, local, {static_cast<float>(opt.screenW), static_cast<float>(opt.screenH)});

    vt::HeadlessRun run;
    if (opt.frames)
        run.maxFrames = *opt.frames;
    else
        run.maxFrames = static_cast<long long>(std::llround((opt.seconds ? *opt.seconds : 10.0) * 60.0));
    run.script = std::move(script);
    long long frames = vt::runHeadless(scene, run);
    local.log().info("headless run ended after " + std::to_string(frames) + " frames" +
                     (scene.quitRequested() ? " (the game asked to end)" : ""));
    return 0;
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
    // Anything that escapes (an allocation that fails, a library that throws) ends the game with one line
    // and a failure status, never with an abort and no word.
    try {
        return runMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "voxtangle: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "voxtangle: stopped by an unexpected error\n";
    }
    return 1;
}
