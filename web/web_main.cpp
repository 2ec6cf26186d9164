// voxtangle in the browser: the page (index.html, page.js) loads this module, which mounts the
// player's data folder from the browser's IndexedDB, then builds the same platform and scenes as
// the desktop game and runs them on the page's animation frames, drawing with WebGL2 through the
// shared renderer. The page forwards the pointer, keys and audio requests to the vt_web_* calls.
// As the desktop window does, it draws a frame only when the picture changed (the same frame
// signature) and stops asking for animation frames while the game says nothing can change before
// a deadline (the scene's nextDeadline): then only input, a page event or that deadline wakes it.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#include "app/game_session.h"
#include "app/local_platform.h"
#include "app/remote_setup.h"
#include "engine/input.h"
#include "engine/pointer_dispatch.h"
#include "engine/scene.h"
#include "engine/scene_stack.h"
#include "engine/widgets.h"
#include "levelmodel/stored_keys.h"
#include "platform/local/atomic_file.h"
#include "platform/local/sqlite_db.h"
#include "platform/local/text_pack.h"
#include "common/log.h"
#include "platform/url_opener.h"
#include "render/frame_renderer.h"
#include "render/frame_signature.h"
#include "render/gl_program.h"
#include "screens/games_catalogue.h"
#include "web/web_audio_output.h"

namespace {

constexpr const char* kDataDir = "/data";        // IndexedDB-backed, see main()
constexpr const char* kShippedDir = "/shipped";  // preloaded with the page
constexpr const char* kScratchDir = "/tmp";      // the page's memory only
constexpr double kFrame = 1.0 / 60.0;
// A page in the background gets no animation frames; when it comes back the game goes on where it
// was rather than racing through the missed time.
constexpr double kMaxCatchUp = 4 * kFrame;
// Files written other than by an atomic save (the services' database, the log) reach IndexedDB
// at least this often; a flush writes only what changed.
constexpr double kFlushEvery = 10.0;
// Drawing pixels per CSS pixel at most: a phone at 3 device pixels per CSS pixel would draw 2.25
// times the pixels of 2 for a picture no one tells apart at arm's length, and lose frames doing it.
constexpr double kMaxPixelRatio = 2.0;
// From this ratio on, multisampling buys nothing the eye sees (the boxes' edges run along the
// screen's axes or nearly, the widgets smooth their own edges; at 1.75 the start screen's pictures
// with and without it match), while its buffers are four times the pixels: the browser fills them
// on the page's thread when the canvas gets its size, and the GPU resolves them every frame.
constexpr double kNoAntialiasFrom = 1.5;
// The longest the start waits for the driver to say the shaders are compiled, in milliseconds.
constexpr double kMaxShaderWaitMs = 3000;

double pixelRatio() { return std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio); }

// The page's side (page.js): messages to the player, the status object, the file system's flush.
EM_JS(void, pageFail, (const char* message), { vtPage.fail(UTF8ToString(message)); });
EM_JS(void, pageStatus, (int ready, double frame, double drawn, int level), {
    var s = window.voxtangle;
    if (ready && !s.ready) vtPage.announce('Voxtangle is ready.');
    else if (s.ready && level > s.level) vtPage.announce('A new level is unlocked.');
    s.ready = !!ready;
    s.frame = frame;
    s.drawn = drawn;
    s.level = level;
});
// Each step of the start is a mark of the page's user timing (a profile or Lighthouse shows them).
EM_JS(void, markStartStep, (const char* name), { performance.mark('voxtangle start: ' + UTF8ToString(name)); });
EM_JS(void, pageEnded, (), { vtPage.ended(); });
// window.voxtangle.controls(): the controls a press can reach now, each with its name and its box
// in CSS pixels of the page (left, top, right, bottom), from the game's own widget rectangles.
EM_JS(void, installControlsQuery, (), {
    window.voxtangle.controls = function() {
        var c = document.getElementById('game'), r = c.getBoundingClientRect();
        var sx = r.width / c.width, sy = r.height / c.height;
        return JSON.parse(UTF8ToString(_vt_web_controls())).map(function(b) {
            return {name: b[0], left: r.left + b[1] * sx, top: r.top + b[2] * sy, right: r.left + b[3] * sx,
                    bottom: r.top + b[4] * sy};
        });
    };
});
// wakeInMs: when the deadline wakes it, negative for none.
EM_JS(void, pageAsleep, (int asleep, double wakeInMs), {
    var s = window.voxtangle;
    s.asleep = !!asleep;
    s.wakeAt = asleep && wakeInMs >= 0 ? performance.now() + wakeInMs : null;
});
// With noopener the browser hands back no window, whether it opened one or blocked it.
EM_JS(void, pageOpen, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// The puzzles the page's worker made (puzzle_worker.cpp), when they are of that date: which 0 the
// daily one, 1 the weekly one. The length in bytes, -1 for none; then the text itself.
EM_JS(int, pagePuzzleLength, (const char* date, int which), {
    var p = window.vtPuzzles && window.vtPuzzles.made;
    if (!p || p.date !== UTF8ToString(date)) return -1;
    return lengthBytesUTF8(which ? p.weekly : p.daily);
});
EM_JS(void, pagePuzzleCopy, (int which, char* out, int size), {
    var p = window.vtPuzzles.made;
    stringToUTF8(which ? p.weekly : p.daily, out, size);
});

std::optional<std::pair<std::string, std::string>> puzzlesOfThePage(const vt::CalendarDate& date) {
    std::string day = vt::calendarDateText(date);
    std::string texts[2];
    for (int which = 0; which < 2; ++which) {
        int length = pagePuzzleLength(day.c_str(), which);
        if (length < 0) return std::nullopt;
        std::string text(static_cast<size_t>(length) + 1, '\0');
        pagePuzzleCopy(which, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        texts[which] = std::move(text);
    }
    return std::make_pair(std::move(texts[0]), std::move(texts[1]));
}

// Links the game opens (the privacy page) go to a new tab of the browser.
class PageUrlOpener final : public vt::UrlOpener {
public:
    explicit PageUrlOpener(vt::Log& log) : log_(log) {}
    bool open(const std::string& url) override {
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            log_.error("cannot open " + url + ": only http and https links open from the page");
            return false;
        }
        pageOpen(url.c_str());
        return true;
    }

private:
    vt::Log& log_;
};
EM_JS(void, flushData, (), {
    FS.syncfs(false, function(err) { Module._vt_web_flushed(err ? 1 : 0); });
});

struct WebGame {
    std::unique_ptr<vt::LocalPlatform> local;
    std::unique_ptr<vt::WebAudioOutput> audio;
    std::unique_ptr<PageUrlOpener> urls;
    std::unique_ptr<vt::Game> game;  // owns the scenes
    vt::SceneStack* stack = nullptr;
    std::unique_ptr<vt::GameSession> session;
    vt::FrameRenderer renderer;
    vt::Vec2 drawable{1.0f};
    double lastTime = -1.0;
    double owed = 0.0;
    bool pointerHeld = false;
    bool mouseHeld = false;
    std::optional<vt::Vec2> hover;
    bool ended = false;
    unsigned long long frames = 0;
    unsigned long long drawn = 0;
    // The picture on the canvas: its signature, and whether the last frame changed it.
    uint64_t lastSignature = 0;
    bool forceDraw = true;
    bool lastFrameDrawn = true;
    vt::ObjectId hoveredDrawn = 0;
    // Asleep: no animation frames are asked for until wake(); the first frame after it steps all
    // the time slept at once, as the desktop window's does, so game time keeps up with the clock.
    bool asleep = false;
    bool waking = false;
    double lastStep = -1.0;  // page time of the last frame stepped, in seconds
    long deadlineTimer = 0;
    uint64_t placedSeen = 0;
    double lastFlush = 0.0;
    bool flushing = false;
    bool flushAgain = false;
    bool antialias = false;
    int startNext = 0;     // the step of the start that comes next (each ends once, in order)
    std::unique_ptr<vt::PackedResources> levels;  // the shipped levels (startLevels)
    int sqlitePart = 0;    // the part of SQLite's warm-up that startSqlite runs next
    int shaderPart = 0;    // the part of the shaders that startShaders begins next
    double shadersSince = -1.0;  // page time (ms) when the start began to wait for the shaders
};

WebGame* game = nullptr;

vt::Scene* front() { return game && game->stack ? &game->stack->front() : nullptr; }

void refreshSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#game", &w, &h);
    double ratio = pixelRatio();
    int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#game", &cw, &ch);
    if (cw != pw || ch != ph) {
        // A new size clears the drawing buffer: the picture must be drawn again.
        emscripten_set_canvas_element_size("#game", pw, ph);
        game->forceDraw = true;
    }
    game->drawable = vt::Vec2(static_cast<float>(pw), static_cast<float>(ph));
}

void flushIfSaved(bool anyway = false) {
    uint64_t placed = vt::filesPutInPlace();
    if (placed == game->placedSeen && !anyway) return;
    if (game->flushing) {
        game->flushAgain = true;
        return;
    }
    game->placedSeen = placed;
    game->lastFlush = emscripten_get_now() / 1000.0;
    game->flushing = true;
    flushData();
}

int storedLevel() {
    vt::SettingsStore* s = game->local->platform().settings;
    return s && s->hasKey(vt::keys::kLevel) ? s->getInt(vt::keys::kLevel) : 0;
}

void stepOnce(double dt) {
    if (game->stack->pending()) {
        game->stack->apply();
        game->forceDraw = true;
    }
    vt::Scene& scene = game->stack->front();
    scene.setScreenSize(game->drawable);
    scene.frame(dt);
    ++game->frames;
    if (scene.quitRequested()) game->ended = true;
}

// Draws the frame unless the canvas shows it already.
void draw() {
    vt::Scene& scene = game->stack->front();
    const vt::Button* hovered = nullptr;
    if (game->hover && !game->pointerHeld) hovered = vt::PointerDispatch::buttonAt(scene, *game->hover);
    vt::ObjectId hoveredId = hovered ? hovered->object().id() : 0;
    if (hoveredId != game->hoveredDrawn) game->forceDraw = true;
    game->hoveredDrawn = hoveredId;
    uint64_t signature = vt::frameSignature(scene, game->drawable);
    if (!game->forceDraw && signature == game->lastSignature) {
        game->lastFrameDrawn = false;
        return;
    }
    game->forceDraw = false;
    game->lastSignature = signature;
    game->lastFrameDrawn = true;
    game->renderer.draw(scene, game->drawable, hovered);
    ++game->drawn;
}

EM_BOOL animationFrame(double timeMs, void*);

// How long the loop may sleep after this frame, in milliseconds: 0 not at all, -1 until woken
// (nothing is due). The same rules as the desktop window's.
double sleepBudget() {
    if (game->stack->pending() || game->local->answersWaiting()) return 0;
    // A picture that still changes comes from something the scene cannot name: frames go on until
    // it holds still.
    if (game->lastFrameDrawn || game->forceDraw) return 0;
    const vt::Scene& scene = game->stack->front();
    double ahead = scene.nextDeadline() - scene.time();
    if (!(ahead > 0)) return 0;
    if (std::isinf(ahead)) return -1;
    int fps = scene.targetFrameRate() > 0 ? scene.targetFrameRate() : 60;
    double ms = ahead * 1000.0;
    return ms < 1000.0 / fps ? 0 : ms;  // the next animation frame comes about as soon
}

void wake() {
    if (!game || !game->asleep || game->ended) return;
    game->asleep = false;
    game->waking = true;
    pageAsleep(0, -1);
    if (game->deadlineTimer) emscripten_clear_timeout(game->deadlineTimer);
    game->deadlineTimer = 0;
    emscripten_request_animation_frame_loop(&animationFrame, nullptr);
}

void deadlineReached(void*) {
    if (!game) return;
    game->deadlineTimer = 0;
    wake();
}

void fallAsleep(double budgetMs) {
    game->asleep = true;
    pageAsleep(1, budgetMs);
    if (budgetMs > 0) game->deadlineTimer = emscripten_set_timeout(&deadlineReached, budgetMs, nullptr);
    // What the last frames wrote reaches IndexedDB now: nothing writes while the game sleeps.
    flushIfSaved(true);
}

void fail(const std::string& message) {
    if (game && game->local) game->local->log().error("web: " + message);
    pageFail(message.c_str());
}

EM_BOOL animationFrame(double timeMs, void*) {
    if (!game || game->ended) return EM_FALSE;
    try {
        double now = timeMs / 1000.0;
        refreshSize();
        bool stepped = false;
        if (game->waking) {
            // After a sleep: one frame for all the time since the last one (nothing could change
            // meanwhile but what was due at the deadline, which is due now).
            game->waking = false;
            stepOnce(std::max(kFrame, now - game->lastStep));
            game->owed = 0.0;
            game->lastTime = now;
            stepped = true;
        } else {
            if (game->lastTime < 0) game->lastTime = now - kFrame;
            game->owed = std::min(game->owed + (now - game->lastTime), kMaxCatchUp);
            game->lastTime = now;
            // Whole frames of the game's fixed clock; the rest waits for the next animation frame,
            // so a 120 Hz display steps every other one.
            while (game->owed >= kFrame * 0.999 && !game->ended) {
                stepOnce(kFrame);
                game->owed -= kFrame;
                stepped = true;
            }
        }
        if (stepped) {
            game->lastStep = now;
            draw();
            pageStatus(1, static_cast<double>(game->frames), static_cast<double>(game->drawn), storedLevel());
        }
        flushIfSaved(now - game->lastFlush >= kFlushEvery);
        if (game->ended) {
            game->local->platform().settings->saveIfUnsaved();
            flushIfSaved(true);
            pageEnded();
            return EM_FALSE;
        }
        if (stepped) {
            double budget = sleepBudget();
            if (budget != 0) {
                fallAsleep(budget);
                return EM_FALSE;
            }
        }
    } catch (const std::exception& e) {
        fail(std::string("stopped by an error: ") + e.what());
        return EM_FALSE;
    }
    return EM_TRUE;
}

// The steps of the start, in the order of kStartSteps below: each a task of its own.
enum class StepResult {
    done,    // the next step follows
    again,   // this step has more to do: it runs again in the next task
    later,   // this step waits for something outside (the driver): it looks again in a while
    failed,  // the page says why; the start ends
};

// The data folder: the log, the settings.
StepResult startStorage() {
    vt::LocalServiceOptions services;
    services.catalogue = vt::gamesCatalogue();
    services.openFilesLater = true;  // the next two steps
    int stale = vt::removeStaleTemporaries(kDataDir);
    game->local = std::make_unique<vt::LocalPlatform>(kDataDir, kShippedDir, true, std::move(services));
    vt::LocalPlatform& local = *game->local;
    if (stale > 0) local.log().info("removed " + std::to_string(stale) + " temporary file(s) left by an interrupted write");
    return StepResult::done;
}

// The shipped levels come in one file of the page's package, served from memory: the package
// would otherwise make a thousand files as the page loads. A pack that cannot be read or is
// damaged is said in the log; the game goes on with what of it could be read.
StepResult startLevels() {
    vt::LocalPlatform& local = *game->local;
    game->levels = std::make_unique<vt::PackedResources>(*local.platform().resources, "Levels");
    std::string error;
    if (!game->levels->read(std::string(kShippedDir) + "/Levels.pack", error))
        local.log().error("web: the shipped levels: " + error + " (" + std::to_string(game->levels->size()) +
                          " levels read)");
    local.setResources(*game->levels);
    std::error_code ec;
    std::filesystem::remove(std::string(kShippedDir) + "/Levels.pack", ec);  // read: kept in memory once only
    return StepResult::done;
}

// SQLite's code is compiled as it is first called: the first database opened would pay for most of
// it in one task. Scratch databases (in memory, then a file of the page's memory) go through it
// first, a part a task.
StepResult startSqlite() {
    return vt::SqliteDb::warmUp(game->sqlitePart++, kScratchDir) ? StepResult::again : StepResult::done;
}

// The services' database files, one a step.
StepResult startGamesFile() {
    game->local->openGamesFile();
    return StepResult::done;
}

StepResult startIdentityFile() {
    game->local->openIdentityFile();
    return StepResult::done;
}

// What the scenes reach besides the data folder: the remote values, the sound, the links.
StepResult startServices() {
    vt::LocalPlatform& local = *game->local;
    vt::RemoteSetup remote;
    remote.madeElsewhere = puzzlesOfThePage;
    vt::setUpRemoteConfig(local, remote);
    game->audio = std::make_unique<vt::WebAudioOutput>(&local.log());
    local.setAudio(*game->audio);
    game->urls = std::make_unique<PageUrlOpener>(local.log());
    local.platform().urls = game->urls.get();
    local.setAdvertsCloseThemselves(false);
    local.keepTerminalQuiet();
    return StepResult::done;
}

// The drawing context, once the page has set up the link to the GPU (pageAfterGpuWarmUp).
StepResult startContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = pixelRatio() < kNoAntialiasFrom ? EM_TRUE : EM_FALSE;
    // The renderer uses no extension: enabling every one the browser has costs the start tens of
    // milliseconds for nothing.
    attrs.enableExtensionsByDefault = EM_FALSE;
    game->antialias = attrs.antialias == EM_TRUE;
    // The context is made on a drawing buffer of a pixel, and the buffer gets its size in the next
    // step: the browser's making of the context and its making of the (multisampled) buffer are
    // each a long wait of the page's thread, and one task would hold both.
    emscripten_set_canvas_element_size("#game", 1, 1);
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#game", &attrs);
    if (context <= 0) {
        fail("This browser cannot draw the game: it has no WebGL 2.");
        return StepResult::failed;
    }
    emscripten_webgl_make_context_current(context);
    // With it, the shaders compile while the start goes on, and the page asks whether they are done
    // instead of waiting for them (startShaders).
    vt::GlProgram::setCanAskCompletion(emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile") == EM_TRUE);
    installControlsQuery();
    return StepResult::done;
}

// The drawing buffer at the canvas's size.
StepResult startDrawingBuffer() {
    refreshSize();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game->local->log().info("web: " + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                            ", drawing " + std::to_string(static_cast<int>(game->drawable.x)) + "x" +
                            std::to_string(static_cast<int>(game->drawable.y)) + (game->antialias ? " multisampled" : ""));
    return StepResult::done;
}

// The shaders begin to compile, a part of them a step, without waiting for the driver.
StepResult startShaders() {
    if (!vt::FrameRenderer::prepareProgram(game->shaderPart++)) return StepResult::done;
    return StepResult::again;
}

// Until the driver says they are compiled (a browser that cannot say is waited for a program a
// task), or for a while at most: the renderer then waits for the rest itself.
StepResult waitForShaders() {
    double now = emscripten_get_now();
    if (game->shadersSince < 0) game->shadersSince = now;
    if (vt::GlProgram::preparedDone() || now - game->shadersSince > kMaxShaderWaitMs) return StepResult::done;
    return StepResult::later;
}

// The programs made of the shaders, and the fonts.
StepResult startRenderer() {
    vt::LocalPlatform& local = *game->local;
    std::string why, fontProblem;
    if (!game->renderer.init({"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}, why, fontProblem)) {
        fail("the shaders do not build: " + why);
        return StepResult::failed;
    }
    game->renderer.setLog(&local.log());
    if (!fontProblem.empty()) local.log().error("text: " + fontProblem);
    return StepResult::done;
}

// The game and its services, then the scenes and the frames.
StepResult startGame() {
    vt::LocalPlatform& local = *game->local;
    game->game = std::make_unique<vt::Game>(&local.log());
    game->game->provide(local.platform());
    return StepResult::done;
}

StepResult startScenes() {
    vt::LocalPlatform& local = *game->local;
    game->stack = &game->game->startScenes(1, game->drawable);
    game->session = std::make_unique<vt::GameSession>(*game->stack, local, false,
                                                      [] { return emscripten_get_now() / 1000.0; });
    game->placedSeen = vt::filesPutInPlace();
    game->lastFlush = emscripten_get_now() / 1000.0;
    // An answer of a service arriving while the loop sleeps is seen in the next frame.
    local.mainThread().setOnPost([] { wake(); });
    emscripten_request_animation_frame_loop(&animationFrame, nullptr);
    return StepResult::done;
}

// The page made a WebGL context in a worker first (page.js): the steps from the context on wait
// until the browser's link to the GPU is set up, which the page would otherwise wait for here.
EM_JS(void, pageAfterGpuWarmUp, (int step), {
    vtPage.afterGpuWarmUp(function() { Module._vt_web_start_step(step); });
});

struct StartStep {
    const char* name;
    StepResult (*run)();
};
constexpr StartStep kStartSteps[] = {
    {"data folder", startStorage}, {"levels", startLevels}, {"SQLite", startSqlite}, {"games file", startGamesFile},   {"identity file", startIdentityFile},
    {"services", startServices},   {"WebGL context", startContext},  {"drawing buffer", startDrawingBuffer}, {"shaders", startShaders},
    {"shaders compiled", waitForShaders}, {"renderer", startRenderer}, {"game", startGame}, {"scenes", startScenes}};
constexpr int kStartStepCount = static_cast<int>(sizeof kStartSteps / sizeof kStartSteps[0]);
constexpr int stepOf(StepResult (*run)()) {
    for (int i = 0; i < kStartStepCount; ++i)
        if (kStartSteps[i].run == run) return i;
    return -1;
}
constexpr int kContextStep = stepOf(startContext);
// How often a step that waits for the driver looks again, in milliseconds.
constexpr double kStepPollMs = 8;

void startStep(int step);

// The next task at once: a message to the page itself, since a timer of 0 ms that timers started
// waits at least 4 ms (about 30 steps would wait a tenth of a second for nothing).
EM_JS(void, pageNextTask, (int step), {
    var c = vtPage.stepChannel;
    if (!c) {
        c = vtPage.stepChannel = new MessageChannel();
        c.port1.onmessage = function(e) { Module._vt_web_start_step(e.data); };
    }
    c.port2.postMessage(step);
});

void startStepLater(int step, double ms) {
    if (ms <= 0) {
        pageNextTask(step);
        return;
    }
    emscripten_set_timeout([](void* n) { startStep(static_cast<int>(reinterpret_cast<intptr_t>(n))); }, ms,
                           reinterpret_cast<void*>(static_cast<intptr_t>(step)));
}

void startStep(int step) {
    if (!game || step != game->startNext || step >= kStartStepCount) return;
    StepResult result = StepResult::failed;
    try {
        markStartStep(kStartSteps[step].name);  // each part of a step too
        result = kStartSteps[step].run();
    } catch (const std::exception& e) {
        game->startNext = kStartStepCount;
        fail(std::string("cannot start: ") + e.what());
        return;
    }
    switch (result) {
    case StepResult::failed: game->startNext = kStartStepCount; return;
    case StepResult::again: startStepLater(step, 0); return;
    case StepResult::later: startStepLater(step, kStepPollMs); return;
    case StepResult::done: break;
    }
    int next = ++game->startNext;
    if (next == kContextStep)
        pageAfterGpuWarmUp(next);
    else if (next < kStartStepCount)
        startStepLater(next, 0);
}

}  // namespace

extern "C" {

// After the data folder came from IndexedDB (storageOk 0: it could not be read). The start runs in
// steps, each a task of its own with the page free to paint and take input between them, so no
// single step holds the page's main thread long; the game's frame 0 comes after the last one.
EMSCRIPTEN_KEEPALIVE void vt_web_start(int storageOk) {
    if (game) return;
    if (!storageOk) {
        pageFail("This browser does not let the game keep its progress (IndexedDB could not be opened).");
        return;
    }
    game = new WebGame();
    startStep(0);
}

// The next step of the start, when the page says it may come (see startStep).
EMSCRIPTEN_KEEPALIVE void vt_web_start_step(int step) { startStep(step); }

EMSCRIPTEN_KEEPALIVE void vt_web_flushed(int failed) {
    if (!game) return;
    game->flushing = false;
    if (failed && game->local) game->local->log().error("web: the progress could not be written to IndexedDB");
    if (game->flushAgain) {
        game->flushAgain = false;
        flushIfSaved(true);
    }
}

// The reachable controls of the front scene as [name, left, top, right, bottom] in canvas pixels,
// JSON, for window.voxtangle.controls(); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vt_web_controls() {
    static std::string json;
    std::ostringstream out;
    out << "[";
    if (vt::Scene* scene = front()) {
        const vt::Vec2 screen = scene->screenSize();
        const char* sep = "";
        for (const vt::Button* b : vt::reachableControls(*scene, screen)) {
            vt::PixelRect r = b->screenRect(screen);
            out << sep << "[\"" << b->object().name() << "\"," << r.min.x << "," << r.min.y << "," << r.max.x << ","
                << r.max.y << "]";
            sep = ",";
        }
    }
    out << "]";
    json = out.str();
    return json.c_str();
}

// kind 0 press, 1 move, 2 release; x, y in canvas pixels. mouse: from a mouse (it may hover).
EMSCRIPTEN_KEEPALIVE void vt_web_pointer(int kind, float x, float y, int mouse) {
    vt::Scene* scene = front();
    if (!scene) return;
    vt::Vec2 p(x, y);
    vt::Input& in = scene->input();
    if (kind == 0 && !game->pointerHeld) {
        game->pointerHeld = true;
        game->mouseHeld = mouse != 0;
        in.pointerPress(p);
    } else if (kind == 1 && game->pointerHeld) {
        in.pointerMove(p);
    } else if (kind == 2 && game->pointerHeld) {
        game->pointerHeld = false;
        in.pointerRelease(p);
    }
    if (mouse) game->hover = p;
    wake();
}

// A mouse over the canvas with no button down (inside 0: it left).
EMSCRIPTEN_KEEPALIVE void vt_web_hover(float x, float y, int inside) {
    if (!game) return;
    if (inside)
        game->hover = vt::Vec2(x, y);
    else
        game->hover.reset();
    wake();
}

// 0 back (Escape), then the play keys: 1 tab, 2 previous, 3 left, 4 right, 5 up, 6 down, 7 confirm.
EMSCRIPTEN_KEEPALIVE void vt_web_key(int key) {
    vt::Scene* scene = front();
    if (!scene) return;
    static constexpr vt::Key kKeys[] = {vt::Key::tab,  vt::Key::previous, vt::Key::left,   vt::Key::right,
                                        vt::Key::up,   vt::Key::down,     vt::Key::confirm};
    if (key == 0)
        scene->input().backKey();
    else if (key >= 1 && key <= 7)
        scene->input().keyPress(kKeys[key - 1]);
    wake();
}

// Something the game does not see changed on the page (its size, its visibility): the next
// animation frame looks, and draws the picture again.
EMSCRIPTEN_KEEPALIVE void vt_web_wake() {
    if (!game || !game->stack) return;
    game->forceDraw = true;
    wake();
}

// The page is hidden or closed: what is unsaved is saved and flushed, as a desktop game saves
// when it goes to the background.
EMSCRIPTEN_KEEPALIVE void vt_web_background() {
    if (!game || !game->local) return;
    game->local->platform().settings->saveIfUnsaved();
    flushIfSaved(true);
}

// The page made its audio context (after a tap, a click or a key): 1 when the game took it.
EMSCRIPTEN_KEEPALIVE int vt_web_audio_start(int sampleRate) {
    if (!game || !game->audio || sampleRate <= 0) return 0;
    game->audio->start(sampleRate);
    return 1;
}

}  // extern "C"

int main() {
    // The data folder lives in IndexedDB: read it in before anything looks at it. The page checked
    // that the browser has IndexedDB before loading this module.
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(err) {
            if (err) console.error('voxtangle: cannot read the data folder from IndexedDB: ' + err);
            Module._vt_web_start(err ? 0 : 1);
        });
    });
    return 0;
}
