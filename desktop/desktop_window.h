#pragma once
// The desktop window: SDL2 window and OpenGL ES 3 context, the frame loop with its pacing,
// input translation and drawing. runDesktop() (desktop_app.h) is the short way in. Opening the
// window before the game is built lets it appear as early as possible:
//
//   DesktopWindow window(options);
//   if (window.open() != DesktopStatus::ok) ...;   // the window shows now, cleared
//   ... build the platform and the scene; scene.setScreenSize(window.drawableSize()) ...
//   window.run(scene);
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/desktop_app.h"
#include "engine/math.h"
#include "engine/scene_object.h"
#include "common/lifeline.h"

struct SDL_Window;
union SDL_Event;

namespace vt {

class Button;
class FramePacer;
class FrameRenderer;
class SceneStack;
class SdlAudioOutput;
class GlSurface;

class DesktopWindow {
public:
    explicit DesktopWindow(DesktopOptions options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    DesktopStatus open();
    // Runs the scene's frames until it quits or the window closes, then lets go of the scene, so
    // the two may be destroyed in either order.
    void run(Scene& scene);
    // The same for a stack of scenes: the window steps and draws the scene in front, and makes the
    // changes the scenes ask for between frames (never holding on to a scene that is gone).
    void run(SceneStack& stack);
    // One frame of the scene: events, its frame, drawing if anything changed, screenshots. False
    // once the loop should end. The window keeps drawing this scene until another is stepped: the
    // scene must outlive the stepping (its draw hook is safe once the window is gone).
    bool step(Scene& scene, double dt);

    // Draws the current picture of the scene last run or stepped and writes it as a PNG, now.
    bool captureScreenshot(const std::string& path);
    bool isFullscreen() const;
    void setFullscreen(bool on) {
        if (on != isFullscreen()) toggleFullscreen();
    }
    // Writes the next drawn frame to path.
    void requestScreenshot(std::string path) { pendingShot_ = std::move(path); }

    // For a window opened before the platform exists: where to log, whose screen captures to take.
    // Lines written before the log was given are handed to it now.
    void setLog(Log* log);
    // A message of SDL's own log, while this window is open.
    void sdlSaid(bool isError, const std::string& message);
    void setCapture(LocalScreenCapture* capture) { options_.capture = capture; }
    // Called when the application may be about to end without a word: it goes to the background, is
    // minimised or hidden, or loses the focus. The game saves what is unsaved there.
    void setOnBackground(std::function<void()> hook) { onBackground_ = std::move(hook); }
    // The loop sleeps when nothing can change; answers of outside services that wait for the next
    // frame keep it awake. pending says whether any wait; the waker, safe from any thread, ends a
    // sleep at once (give it to whatever posts answers from a worker thread).
    void setWorkPending(std::function<bool()> pending) { workPending_ = std::move(pending); }
    std::function<void()> waker() const;
    // Safe from any thread once the window is open: ends the loop as the window's close button does.
    std::function<void()> closer() const;
    // The audio output whose device the loop closes once it has been silent for a while: an idle
    // sleep ends when the close falls due, closes it, and sleeps on. May be null.
    void setAudio(SdlAudioOutput* audio) { audio_ = audio; }

    // The scene's screen size in pixels; give it to the scene before it loads, so what sizes
    // itself once on creation (the camera fit) sees the real screen.
    Vec2 drawableSize() const { return drawable_; }
    // Frames drawn and frames skipped because nothing had changed.
    unsigned long long framesDrawn() const { return drawn_; }
    unsigned long long framesSkipped() const { return skipped_; }
    // Times the loop slept in the event wait instead of running paced frames.
    unsigned long long sleeps() const { return sleeps_; }

private:
    void handle(const SDL_Event& e);
    void toggleFullscreen();
    void refreshSizes();
    Vec2 toDrawable(float windowX, float windowY) const;
    void draw();
    // Paints the same picture whole and tells where it differs from the one painted in part.
    void checkPartAgainstWhole(const Button* hovered);
    void paintReport();  // at the end of a run: how many frames were painted in part
    // Milliseconds the loop may sleep before the next frame: 0 not at all, -1 until an event.
    int sleepBudget(const Scene& scene, double sinceFrameBegan) const;
    // Sleeps when it may and nothing can change; the seconds of the next frame.
    double pace(const Scene& scene, FramePacer& pacer, bool maySleep);
    void info(const std::string& line);
    bool fullscreenTook();  // after a change to full screen: the surface is the size SDL now says
    std::pair<int, int> windowed_{0, 0};  // the window's size before it went full screen
    void error(const std::string& line);

    void attach(Scene& scene);
    void note(char level, const std::string& line);
    void detach();

    Scene* scene_ = nullptr;  // the scene run or stepped; null after run() returns
    Lifeline lifeline_;       // guards the scene's draw hook
    DesktopOptions options_;
    std::unique_ptr<GlSurface> surface_;
    SDL_Window* window_ = nullptr;  // the surface's
    bool sdlStarted_ = false;
    std::unique_ptr<FrameRenderer> renderer_;
    Vec2 windowSize_{0.0f};
    Vec2 drawable_{0.0f};
    bool closed_ = false;
    std::function<void()> onBackground_;
    bool forceDraw_ = true;
    bool paintWhole_ = true;  // the back buffer's picture cannot be relied on (new size, window events)
    // VT_REDRAW: "whole" paints every frame whole; "check" paints the changed part, then the whole
    // again and compares the two (slow: for tests); else the part, where the driver keeps the picture.
    enum class Redraw { part, whole, check };
    Redraw redraw_ = Redraw::part;
    unsigned long long drawnInPart_ = 0;
    unsigned long long checked_ = 0, checkedDiffering_ = 0;
    uint64_t lastSignature_ = 0;
    long long fingerId_ = -1;  // the finger that acts as the pointer, -1 for none
    bool mouseHeld_ = false;
    std::optional<Vec2> hover_;  // where the mouse is over the window, in drawable pixels
    ObjectId hoveredDrawn_ = 0;  // the button drawn as hovered in the last picture
    std::string pendingShot_;
    bool shotTaken_ = false;
    unsigned long long drawn_ = 0;
    unsigned long long skipped_ = 0;
    unsigned long long sleeps_ = 0;
    int padsOpen_ = 0;                        // game controllers opened and not removed
    static constexpr double kPadSleepMs = 50;  // the longest sleep while one is open
    bool lastFrameDrawn_ = true;
    std::function<bool()> workPending_;
    SdlAudioOutput* audio_ = nullptr;
    uint32_t wakeEvent_ = 0;  // registered with SDL when the window opens
    std::vector<std::pair<char, std::string>> early_;  // lines written before there was a log
};

}  // namespace vt
