#pragma once
// The desktop front end in one call: opens a window, feeds input to the scene, runs its frames at
// the rate it asks for, draws them, and returns when the scene quits or the window is closed.
//
//   vt::DesktopOptions opt;
//   opt.fullscreen = args.fullscreen;
//   switch (vt::runDesktop(scene, opt)) {
//   case vt::DesktopStatus::ok: return 0;
//   case vt::DesktopStatus::noDisplay: std::fprintf(stderr, "no display: use --headless\n"); return 1;
//   default: return 1;
//   }
//
// The window is portrait, 540 x 960 unless the display is smaller (then scaled down keeping the
// aspect) or a size is given. F11 and Alt+Enter toggle full screen. The scene's screen size is
// the drawable size in pixels, so on a high-density display it is larger than the window size.
#include <string>

#include "engine/math.h"

namespace vt {

class Scene;
class Log;
class LocalScreenCapture;

enum class DesktopStatus {
    ok,          // the scene quit or the window was closed
    noDisplay,   // SDL could not open a video display (no X server, no Wayland)
    noGraphics,  // a display, but no OpenGL ES 3 context or the shaders did not build
};

const char* describe(DesktopStatus status);

struct DesktopOptions {
    std::string title = "Voxtangle";
    // Window size in window units; zero means 540 x 960 fitted to the display.
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    // Writes a PNG of the frame drawn at this frame index (1 = the first frame); 0: of the last
    // picture, when the run ends (the scene quits or the window is closed); negative: never.
    std::string screenshotPath;
    long screenshotAtFrame = -1;
    // Ends the run once that screenshot is written (for scripted captures).
    bool quitAfterScreenshot = false;
    // The captures the game asks for are taken from the window's next drawn frame; may be null.
    LocalScreenCapture* capture = nullptr;
    // Where the front end reports what went wrong or what it chose. Until there is one, its lines
    // wait and go to the log given later with setLog (or to stderr with verbose).
    Log* log = nullptr;
    // Let SDL's, the window system's and the drivers' own messages through to stderr, and print the
    // front end's lines there while there is no log yet.
    bool verbose = false;
};

// True when a video display can be opened (cheap: initialises and shuts down SDL video).
bool desktopAvailable();

// Runs the scene in a window until it quits. The scene must not be running frames elsewhere.
DesktopStatus runDesktop(Scene& scene, const DesktopOptions& options);

}  // namespace vt
