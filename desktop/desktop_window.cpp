#include "desktop/desktop_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <GLES3/gl3.h>

#include "desktop/empty_compose_table.h"
#include "desktop/frame_pacer.h"
#include "render/frame_signature.h"
#include "desktop/gl_surface.h"
#include "desktop/paint_check.h"
#include "desktop/screenshot.h"
#include "desktop/sdl_audio_output.h"
#include "desktop/stderr_capture.h"
#include "render/frame_renderer.h"
#include "engine/pointer_dispatch.h"
#include "engine/scene.h"
#include "engine/scene_stack.h"
#include "engine/widgets.h"
#include "platform/local/local_screen_capture.h"
#include "common/log.h"

namespace vt {

const char* describe(DesktopStatus status) {
    switch (status) {
    case DesktopStatus::ok: return "ok";
    case DesktopStatus::noDisplay: return "no display";
    case DesktopStatus::noGraphics: return "no OpenGL ES 3 graphics";
    }
    return "unknown";
}

namespace {

// With no X server or Wayland compositor, SDL falls back to drivers that show nothing
// ("offscreen", "dummy"); a player would get an invisible window. They count as a display only
// when asked for by name in SDL_VIDEODRIVER.
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    return !(wanted && d == wanted);
}

void sdlLogLine(void* window, int, SDL_LogPriority priority, const char* message) {
    static_cast<DesktopWindow*>(window)->sdlSaid(priority >= SDL_LOG_PRIORITY_ERROR, message ? message : "");
}


}  // namespace

bool desktopAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool any = SDL_GetNumVideoDisplays() > 0 && !invisibleDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

DesktopStatus runDesktop(Scene& scene, const DesktopOptions& options) {
    DesktopWindow window(options);
    DesktopStatus status = window.open();
    if (status != DesktopStatus::ok) return status;
    window.run(scene);
    return DesktopStatus::ok;
}

DesktopWindow::DesktopWindow(DesktopOptions options) : options_(std::move(options)) {}

DesktopWindow::~DesktopWindow() {
    // The scene may already be gone (it is often declared after the window): no detach here. Its
    // draw hook is guarded by lifeline_ and does nothing once the window is gone.
    SDL_LogSetOutputFunction(nullptr, nullptr);
    // GL objects go while their context is still current.
    renderer_.reset();
    surface_.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::info(const std::string& line) { note('I', "desktop: " + line); }

void DesktopWindow::error(const std::string& line) { note('E', "desktop: " + line); }

// Before the game has a log (the window opens first) lines wait for it; a player's terminal sees
// them only with --verbose.
void DesktopWindow::note(char level, const std::string& line) {
    if (options_.log) {
        if (level == 'E')
            options_.log->error(line);
        else
            options_.log->info(line);
        return;
    }
    if (options_.verbose) std::fprintf(stderr, "%s\n", line.c_str());
    early_.emplace_back(level, line);
}

void DesktopWindow::setLog(Log* log) {
    options_.log = log;
    if (renderer_) renderer_->setLog(log);
    if (!log) return;
    for (auto& [level, line] : early_) {
        if (level == 'E')
            log->error(line);
        else
            log->info(line);
    }
    early_.clear();
}

void DesktopWindow::sdlSaid(bool isError, const std::string& message) { note(isError ? 'E' : 'I', "sdl: " + message); }

DesktopStatus DesktopWindow::open() {
    // ES contexts through EGL: the same path on X11, Wayland and phones.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Leaving full screen for another window should not minimise the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_LogSetOutputFunction(&sdlLogLine, this);
    // The window system's client libraries and the GL driver print straight to stderr while they
    // start; those lines belong in the log, not on the player's terminal.
    StderrCapture quiet(!options_.verbose);
    auto keepQuietLines = [&] {
        for (const auto& line : quiet.finish()) info("system: " + line);
    };
    EmptyComposeTable noCompose;
    // The GL driver loads on a worker while the window system starts.
    surface_ = std::make_unique<GlSurface>();
    surface_->preloadDriver();
    auto composeBack = [&] {
        surface_->finishPreload();
        noCompose.putBack();
    };
    int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (videoStarted != 0) {
        composeBack();
        keepQuietLines();
    }
    if (videoStarted != 0) {
        error(std::string("cannot open a display: ") + SDL_GetError());
        return DesktopStatus::noDisplay;
    }
    sdlStarted_ = true;
    // Left to itself SDL would wake a sleeping loop every 3 s to look at the controllers; the loop
    // looks at them itself before every frame instead (see step and sleepBudget).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        info(std::string("no game controllers: ") + SDL_GetError());
    if (invisibleDriver()) {
        composeBack();
        keepQuietLines();
        error(std::string("cannot open a display: only the ") + SDL_GetCurrentVideoDriver() + " video driver is there");
        return DesktopStatus::noDisplay;
    }

    int w = options_.windowWidth, h = options_.windowHeight;
    if (w <= 0 || h <= 0) {
        // Portrait at the reference size, or scaled down (keeping the shape) to fit the display
        // with room for the title bar and panels.
        SDL_Rect usable{0, 0, 1920, 1080};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        float fit = std::min({1.0f, static_cast<float>(usable.w) * 0.95f / kReferenceWidth, static_cast<float>(usable.h) * 0.92f / kReferenceHeight});
        w = std::max(1, static_cast<int>(std::lround(kReferenceWidth * fit)));
        h = std::max(1, static_cast<int>(std::lround(kReferenceHeight * fit)));
    }

    std::string why;
    GlSurface::Result made =
        surface_->open(options_.title, w, h, options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0, why);
    composeBack();
    keepQuietLines();
    if (made != GlSurface::Result::ok) {
        error(why);
        return DesktopStatus::noGraphics;
    }
    window_ = surface_->window();
    wakeEvent_ = SDL_RegisterEvents(1);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || !std::strstr(version, "OpenGL ES 3")) {
        error(std::string("the context is not OpenGL ES 3: ") + (version ? version : "?"));
        return DesktopStatus::noGraphics;
    }

    renderer_ = std::make_unique<FrameRenderer>();
    std::string fontProblem;
    if (!renderer_->init({VT_FONT_REGULAR, VT_FONT_BOLD}, why, fontProblem)) {
        error("shaders: " + why);
        return DesktopStatus::noGraphics;
    }
    renderer_->setLog(options_.log);
    if (!fontProblem.empty()) error("text: " + fontProblem);

    // Something other than garbage until the game's first frame is ready.
    refreshSizes();
    glViewport(0, 0, static_cast<int>(drawable_.x), static_cast<int>(drawable_.y));
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    surface_->swap();
    if (const char* redraw = SDL_getenv("VT_REDRAW")) {
        if (std::strcmp(redraw, "whole") == 0) {
            redraw_ = Redraw::whole;
        } else if (std::strcmp(redraw, "check") == 0) {
            redraw_ = Redraw::check;
        } else if (*redraw) {
            error(std::string("VT_REDRAW: \"") + redraw + "\" is none of whole, check; the changed part is painted");
        }
    }
    info("window " + std::to_string(static_cast<int>(windowSize_.x)) + "x" + std::to_string(static_cast<int>(windowSize_.y)) +
         ", drawing " + std::to_string(static_cast<int>(drawable_.x)) + "x" + std::to_string(static_cast<int>(drawable_.y)) +
         " with " + version + " (" + surface_->path() + ")");
    info(std::string("back buffer ") + surface_->keeping() +
         (redraw_ == Redraw::whole   ? ", painted whole (VT_REDRAW)"
          : redraw_ == Redraw::check ? ", parts checked against whole paints (VT_REDRAW)"
                                     : ""));
    return DesktopStatus::ok;
}

void DesktopWindow::attach(Scene& scene) {
    if (scene_ == &scene) return;
    if (scene_) scene_->onDraw = nullptr;
    scene_ = &scene;
    scene_->onDraw = lifeline_.guard([this] { draw(); });
    forceDraw_ = true;
    paintWhole_ = true;
    refreshSizes();
}

void DesktopWindow::detach() {
    if (scene_) scene_->onDraw = nullptr;
    scene_ = nullptr;
}

void DesktopWindow::refreshSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vec2 drawable = surface_->drawableSize();
    windowSize_ = Vec2(static_cast<float>(std::max(ww, 1)), static_cast<float>(std::max(wh, 1)));
    if (drawable != drawable_) forceDraw_ = paintWhole_ = true;
    drawable_ = drawable;
    if (scene_) scene_->setScreenSize(drawable_);
}

Vec2 DesktopWindow::toDrawable(float x, float y) const { return Vec2(x, y) * drawable_ / windowSize_; }

bool DesktopWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::toggleFullscreen() {
    bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (!isFull) windowed_ = {ww, wh};
    SDL_SetWindowFullscreen(window_, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!isFull && !fullscreenTook()) {
        // Without a window manager SDL takes the window for full screen while it keeps its size:
        // the picture would be drawn for the screen into the small window, and stay so.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowed_.first, windowed_.second);
        error("full screen did not take (no window manager?): staying in a window");
    }
    if (isFull && windowed_.first > 0) SDL_SetWindowSize(window_, windowed_.first, windowed_.second);
    refreshSizes();
    forceDraw_ = true;
}

bool DesktopWindow::fullscreenTook() {
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return true;  // nothing to compare with
    // A window manager answers in its own time: a few tenths of a second for the surface to follow.
    for (int k = 0; k < 25; ++k) {
        SDL_PumpEvents();
        Vec2 now = surface_->surfaceSize();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww != windowed_.first || wh != windowed_.second) {
            // SDL's own idea of the size moved: does the surface agree?
            Vec2 pixels = surface_->drawableSize();
            if (now == pixels) return true;
        }
        SDL_Delay(20);
    }
    return false;
}

namespace {

std::optional<Key> playKeyOf(SDL_Keycode sym, Uint16 mod) {
    switch (sym) {
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? Key::previous : Key::tab;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return Key::confirm;
    default: return std::nullopt;
    }
}

std::optional<Key> playKeyOf(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::down;
    case SDL_CONTROLLER_BUTTON_A: return Key::confirm;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::tab;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::previous;
    default: return std::nullopt;
    }
}

// The hover is set and cleared through these calls, not in the event switch itself: with the
// optional assigned in several of its branches, clang-tidy's optional-access analysis of the
// switch does not come to an end (it ran for over an hour on this file).
void hoverAt(std::optional<Vec2>& hover, Vec2 at) { hover = at; }
void hoverGone(std::optional<Vec2>& hover) { hover.reset(); }

}  // namespace

void DesktopWindow::handle(const SDL_Event& e) {
    Input& in = scene_->input();
    switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
        if (onBackground_) onBackground_();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) hoverGone(hover_);
        if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
             e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
            onBackground_)
            onBackground_();
        // Whatever the window system may have thrown away must be drawn again.
        forceDraw_ = paintWhole_ = true;
        break;
    // Game controllers play as the keys do; B or Back is the back key.
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            ++padsOpen_;
            info(std::string("game controller: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (padsOpen_ > 0) --padsOpen_;
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK)
            in.backKey();
        else if (std::optional<Key> k = playKeyOf(button))
            in.keyPress(*k);
        forceDraw_ = true;
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            in.backKey();
        } else if (e.key.keysym.sym == SDLK_F11 ||
                   (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            toggleFullscreen();
        } else if (std::optional<Key> k = playKeyOf(e.key.keysym.sym, e.key.keysym.mod)) {
            in.keyPress(*k);
        }
        forceDraw_ = true;
        break;
    // Touch arrives twice, as fingers and as a mouse copy of them (and the other way round on some
    // systems): the copies are dropped, so a drag is one press and one release.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerId_ >= 0) break;
        mouseHeld_ = true;
        SDL_CaptureMouse(SDL_TRUE);  // the release comes even if it happens outside the window
        in.pointerPress(toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        forceDraw_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        hoverAt(hover_, toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        if (!mouseHeld_) break;
        in.pointerMove(toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        forceDraw_ = true;
        break;
    case SDL_MOUSEWHEEL: {
        // SDL counts notches away from the player as positive, unless the system flips them.
        int away = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (away != 0) in.wheel(-away);
        forceDraw_ = true;
        break;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        hoverAt(hover_, toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        in.pointerRelease(toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        forceDraw_ = true;
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerId_ >= 0 || mouseHeld_) break;
        fingerId_ = static_cast<long long>(e.tfinger.fingerId);
        in.pointerPress(Vec2(e.tfinger.x, e.tfinger.y) * drawable_);
        forceDraw_ = true;
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || static_cast<long long>(e.tfinger.fingerId) != fingerId_) break;
        in.pointerMove(Vec2(e.tfinger.x, e.tfinger.y) * drawable_);
        forceDraw_ = true;
        break;
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || static_cast<long long>(e.tfinger.fingerId) != fingerId_) break;
        fingerId_ = -1;
        in.pointerRelease(Vec2(e.tfinger.x, e.tfinger.y) * drawable_);
        forceDraw_ = true;
        break;
    default: break;
    }
}

void DesktopWindow::draw() {
    if (!scene_) return;
    std::string shot = std::move(pendingShot_);
    pendingShot_.clear();
    std::vector<std::string> captures;
    if (options_.capture) captures = options_.capture->takePending();
    if (shot.empty() && options_.screenshotAtFrame > 0 &&
        scene_->frameIndex() == static_cast<unsigned long long>(options_.screenshotAtFrame))
        shot = options_.screenshotPath;

    // A mouse over a button that is not pressed lights it up; a finger never hovers.
    const Button* hovered = nullptr;
    if (hover_ && !mouseHeld_ && fingerId_ < 0) hovered = PointerDispatch::buttonAt(*scene_, *hover_);
    ObjectId hoveredId = hovered ? hovered->object().id() : 0;
    if (hoveredId != hoveredDrawn_) forceDraw_ = true;
    hoveredDrawn_ = hoveredId;

    uint64_t signature = frameSignature(*scene_, drawable_);
    if (!forceDraw_ && shot.empty() && captures.empty() && signature == lastSignature_) {
        ++skipped_;
        lastFrameDrawn_ = false;
        return;
    }
    forceDraw_ = false;
    lastSignature_ = signature;
    lastFrameDrawn_ = true;

    int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
    // A picture to be read back must be all there, whatever the back buffer held.
    if (paintWhole_ || redraw_ == Redraw::whole || !shot.empty() || !captures.empty()) renderer_->forget();
    paintWhole_ = false;
    const int age = redraw_ == Redraw::whole ? 0 : surface_->backBufferAge();
    const FrameRenderer::Painted painted = renderer_->draw(*scene_, drawable_, hovered, age);
    if (painted == FrameRenderer::Painted::nothing) {
        // Something moved that shows nowhere (off the screen, or back where it was).
        ++skipped_;
        return;
    }
    if (painted == FrameRenderer::Painted::part) {
        ++drawnInPart_;
        if (redraw_ == Redraw::check) checkPartAgainstWhole(hovered);
    }
    if (!shot.empty()) {
        if (writeFramebufferPng(shot, w, h)) {
            info("screenshot " + shot);
            shotTaken_ = true;
        } else {
            error("cannot write the screenshot " + shot);
        }
    }
    if (!captures.empty()) {
        std::vector<uint8_t> pixels = readFramebuffer(w, h);
        for (const std::string& name : captures) options_.capture->write(name, w, h, pixels);
    }
    surface_->swap();
    renderer_->shown();
    if (drawn_++ == 0) {
        // The wall clock, so that whoever started the game can tell how long the first picture took.
        double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", wall);
        info(std::string("first frame drawn at ") + at + " s of the wall clock");
        // Now, not at the first sound: the probing then runs on its worker while the player looks.
        if (audio_) audio_->openSoon();
    }
}

void DesktopWindow::checkPartAgainstWhole(const Button* hovered) {
    ++checked_;
    const std::string differs = comparePartWithWhole(*renderer_, *scene_, drawable_, hovered);
    if (differs.empty()) return;
    ++checkedDiffering_;
    error("frame " + std::to_string(scene_->frameIndex()) + " painted in part is not the whole picture: " + differs);
}

bool DesktopWindow::captureScreenshot(const std::string& path) {
    requestScreenshot(path);
    shotTaken_ = false;
    forceDraw_ = true;
    draw();
    return shotTaken_;
}

bool DesktopWindow::step(Scene& scene, double dt) {
    attach(scene);
    // Controllers plugged in, pulled out or pressed since the last frame become events here.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (closed_) return false;
    refreshSizes();
    scene.frame(dt);
    if (options_.quitAfterScreenshot && shotTaken_) return false;
    return !scene.quitRequested() && !closed_;
}

std::function<void()> DesktopWindow::waker() const {
    uint32_t type = wakeEvent_;
    return [type] {
        if (type == 0 || type == static_cast<uint32_t>(-1)) return;
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);  // SDL's queue takes events from any thread
    };
}

std::function<void()> DesktopWindow::closer() const {
    return [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
}

int DesktopWindow::sleepBudget(const Scene& scene, double sinceFrameBegan) const {
    if (workPending_ && workPending_()) return 0;
    // A frame counted for a screenshot comes in its frame, not after a sleep.
    if (!pendingShot_.empty() || options_.screenshotAtFrame > 0) return 0;
    // Nobody sees a hidden or minimised window: only an event can matter.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return -1;
    // A picture that still changes comes from something the scene cannot name (an update on the
    // clock): frames go on until it holds still.
    if (lastFrameDrawn_ || forceDraw_) return 0;
    double ahead = scene.nextDeadline() - scene.time();
    if (!(ahead > 0)) return 0;
    // A controller's buttons do not wake the event wait (the loop reads them before each frame):
    // while one is open, sleeps stay short enough for a press to answer at once.
    const double cap = padsOpen_ > 0 ? kPadSleepMs : 3600.0 * 1000.0;
    if (std::isinf(ahead) && padsOpen_ == 0) return -1;
    double ms = std::isinf(ahead) ? cap : (ahead - sinceFrameBegan) * 1000.0;
    int fps = scene.targetFrameRate() > 0 ? scene.targetFrameRate() : 60;
    if (ms < 1000.0 / fps) return 0;  // the paced frame comes about as soon
    return static_cast<int>(std::min(ms, cap));
}

double DesktopWindow::pace(const Scene& scene, FramePacer& pacer, bool maySleep) {
    pacer.setRate(scene.targetFrameRate());
    // A device opened on its worker since the last frame is taken here, with the clips that waited.
    if (audio_) audio_->settle();
    auto since = [&pacer] { return std::chrono::duration<double>(FramePacer::Clock::now() - pacer.lastFrameBegan()).count(); };
    int budget = maySleep ? sleepBudget(scene, since()) : 0;
    if (budget == 0) return pacer.waitForNextFrame();
    ++sleeps_;
    for (;;) {
        // The audio device is closed only here, in an idle moment: closing waits for its thread.
        int wait = budget;
        bool forAudio = false;
        if (audio_) {
            audio_->closeIfSilent(audio_->now());
            if (audio_->hasDevice()) {
                // Rounded up, so that the close is due when the wait ends.
                double left = std::max(audio_->closeDeadline() - audio_->now(), 0.0);
                int ms = static_cast<int>(std::min(std::ceil(left * 1000.0), 3600.0 * 1000.0)) + 1;
                if (wait < 0 || ms < wait) {
                    wait = ms;
                    forAudio = true;
                }
            }
        }
        // The event stays in the queue for the next step.
        int woke = wait < 0 ? SDL_WaitEvent(nullptr) : SDL_WaitEventTimeout(nullptr, wait);
        if (woke || !forAudio) break;
        // Woken for the audio: the device closes above, then the sleep goes on for what is left.
        budget = sleepBudget(scene, since());
        if (budget == 0) break;
    }
    return pacer.resumeAfterSleep();
}

void DesktopWindow::paintReport() {
    info("frames painted in part " + std::to_string(drawnInPart_) + " of " + std::to_string(drawn_));
    if (redraw_ == Redraw::check)
        info("parts checked against whole paints " + std::to_string(checked_) + ", differing " + std::to_string(checkedDiffering_));
}

void DesktopWindow::run(Scene& scene) {
    attach(scene);
    FramePacer pacer(scene.targetFrameRate());
    double dt = 1.0 / 60.0;
    while (step(scene, dt)) dt = pace(scene, pacer, true);
    if (options_.screenshotAtFrame == 0 && !options_.screenshotPath.empty()) captureScreenshot(options_.screenshotPath);
    info("frames drawn " + std::to_string(drawn_) + ", unchanged and skipped " + std::to_string(skipped_) +
         ", slept " + std::to_string(sleeps_) + " times");
    paintReport();
    // The scene is alive here; after run() the window keeps no pointer to it.
    detach();
}

void DesktopWindow::run(SceneStack& stack) {
    FramePacer pacer(stack.front().targetFrameRate());
    double dt = 1.0 / 60.0;
    for (;;) {
        if (stack.pending()) {
            detach();
            stack.apply();
        }
        Scene& scene = stack.front();
        if (!step(scene, dt)) break;
        // A change of scene asked for in this frame is made at once.
        dt = pace(scene, pacer, !stack.pending());
    }
    if (options_.screenshotAtFrame == 0 && !options_.screenshotPath.empty()) captureScreenshot(options_.screenshotPath);
    detach();
    info("frames drawn " + std::to_string(drawn_) + ", unchanged and skipped " + std::to_string(skipped_) +
         ", slept " + std::to_string(sleeps_) + " times");
    paintReport();
}

}  // namespace vt
