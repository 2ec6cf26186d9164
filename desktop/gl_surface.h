#pragma once
// The window and its OpenGL ES 3.0 context.
//
// On X11 the window is created and mapped first and the context is made afterwards with EGL on
// the native window: loading a software or hardware GL driver takes most of the start-up time,
// and this way the player sees the window while it loads. Elsewhere (Wayland, other systems),
// or when that fails, SDL makes the window and the context together.
//
// The driver can start loading before that, on a worker (preloadDriver): it initialises a display
// of its own that needs no window system, which loads the same driver library (and, for software
// GL, the compiler it brings) while the main thread connects to the window system and makes the
// window. The worker is done before the window's own display starts, so the two never run in the
// driver at the same time.
#include <string>
#include <thread>

#include "engine/math.h"

struct SDL_Window;

namespace vt {

class GlSurface {
public:
    GlSurface() = default;
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    // Starts loading the GL driver on a worker; call before the window system starts.
    void preloadDriver();
    // Waits for that worker (open does too).
    void finishPreload();

    enum class Result { ok, noWindow, noContext };
    // Creates the window (w x h window units, SDL window flags added) and a current context.
    Result open(const std::string& title, int w, int h, unsigned extraFlags, std::string& error);

    SDL_Window* window() const { return window_; }
    Vec2 drawableSize() const;
    // The size the window system gave the drawing surface, asked of it now (a round trip): what a
    // change SDL asked for really became, where no window manager answers it.
    Vec2 surfaceSize() const;
    void swap();
    // How many swaps ago the picture now in the back buffer was shown: 1 where the driver keeps
    // the back buffer from one frame to the next, what the driver says where it tells the age of
    // each buffer, 0 where the back buffer's content is not known (then all of it is painted).
    int backBufferAge() const;
    // How the back buffer is kept, for the log.
    const char* keeping() const;
    // Which way the context was made, for the log.
    const char* path() const { return egl_ ? "EGL on the X11 window" : "SDL"; }

private:
    bool openNativeEgl(std::string& error);
    void closeNativeEgl();
    void endPreload();     // and lets its display go (the driver stays while another display holds it)

    std::thread preload_;
    void* preloadDisplay_ = nullptr;

    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    bool egl_ = false;
    void* eglDisplay_ = nullptr;
    void* eglSurface_ = nullptr;
    void* eglContext_ = nullptr;
    enum class Keeping { nothing, preserved, bufferAge };
    Keeping keeping_ = Keeping::nothing;
    int swaps_ = 0;
};

}  // namespace vt
