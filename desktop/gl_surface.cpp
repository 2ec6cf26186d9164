#include "desktop/gl_surface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace vt {

// The worker captures this, so it is joined before anything is torn down. Contexts go before the
// window they draw into.
GlSurface::~GlSurface() {
    endPreload();
    closeNativeEgl();
    if (sdlContext_) SDL_GL_DeleteContext(sdlContext_);
    if (window_) SDL_DestroyWindow(window_);
}

void GlSurface::preloadDriver() {
    // A preload already running or still held makes a repeated call do nothing.
    if (preload_.joinable() || preloadDisplay_) return;
    // Without a window system to connect to, the window will not open: nothing to load for.
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
    if (videoDriver && (std::strcmp(videoDriver, "dummy") == 0 || std::strcmp(videoDriver, "offscreen") == 0)) return;
    // Only where the driver offers a display without a window system (Mesa); else nothing is loaded early.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !std::strstr(clientExtensions, "EGL_EXT_platform_base"))
        return;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return;
    preload_ = std::thread([this, getPlatformDisplay] {
        EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Written on the worker without a lock: other code reads it only after the join, or after
        // joinable() has returned false.
        if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) preloadDisplay_ = dpy;
        // Drops only this thread's EGL state; the display stays initialised until endPreload().
        eglReleaseThread();
    });
}

void GlSurface::finishPreload() {
    if (preload_.joinable()) preload_.join();
}

void GlSurface::endPreload() {
    finishPreload();
    if (preloadDisplay_) eglTerminate(preloadDisplay_);
    preloadDisplay_ = nullptr;
}

// SDL's video subsystem must be running. A failed X11 attempt may leave text in error even though
// the fallback then succeeds, so error has meaning only when the result is not ok. After noContext
// the window still exists and the destructor frees it.
GlSurface::Result GlSurface::open(const std::string& title, int w, int h, unsigned extraFlags, std::string& error) {
    const Uint32 common = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | extraFlags;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        // Created without SDL_WINDOW_OPENGL because the context comes from EGL directly. The join
        // comes afterwards, so the window need not wait for the driver.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, common);
        finishPreload();
        if (window_ && openNativeEgl(error)) return Result::ok;
        // Fall back to SDL's own way with a fresh window.
        closeNativeEgl();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    finishPreload();
    // SDL reads these attributes while creating the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, common | SDL_WINDOW_OPENGL);
    if (!window_) {
        error = std::string("cannot create an OpenGL ES window: ") + SDL_GetError();
        return Result::noWindow;
    }
    sdlContext_ = SDL_GL_CreateContext(window_);
    endPreload();
    if (!sdlContext_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return Result::noContext;
    }
    SDL_GL_MakeCurrent(window_, sdlContext_);
    // Vertical sync where the driver offers it; the frame pacer caps the rate either way.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    return Result::ok;
}

bool GlSurface::openNativeEgl(std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return false;

    EGLDisplay dpy = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(info.info.x11.display));
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        error = "EGL: no display";
        return false;
    }
    eglDisplay_ = dpy;
    endPreload();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;

    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLint count = 0;
    eglChooseConfig(dpy, wanted, nullptr, 0, &count);
    if (count <= 0) {
        error = "EGL: no OpenGL ES 3 window configuration";
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(dpy, wanted, configs.data(), count, &count);
    // The window already has its visual: only a configuration of that visual can draw into it.
    XWindowAttributes attrs{};
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attrs);
    VisualID visual = XVisualIDFromVisual(attrs.visual);
    EGLSurface surface = EGL_NO_SURFACE;
    EGLConfig chosen = nullptr;
    for (EGLConfig c : configs) {
        EGLint id = 0;
        eglGetConfigAttrib(dpy, c, EGL_NATIVE_VISUAL_ID, &id);
        if (static_cast<VisualID>(id) != visual) continue;
        surface = eglCreateWindowSurface(dpy, c, static_cast<EGLNativeWindowType>(info.info.x11.window), nullptr);
        if (surface != EGL_NO_SURFACE) {
            chosen = c;
            break;
        }
    }
    if (surface == EGL_NO_SURFACE) {
        error = "EGL: no configuration matches the window";
        return false;
    }
    eglSurface_ = surface;
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, chosen, EGL_NO_CONTEXT, contextAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        error = "EGL: cannot create an OpenGL ES 3.0 context";
        return false;
    }
    eglContext_ = ctx;
    if (!eglMakeCurrent(dpy, surface, surface, ctx)) return false;
    // Only the changed part of a picture is painted where the back buffer still holds the last
    // one. A driver that tells each buffer's age says so itself; else the surface may be asked to
    // keep its buffer across the swap (Mesa's software driver on X11 keeps one back buffer and
    // copies it to the window whole, so that costs nothing there; on a driver that flips buffers
    // it would be a copy a frame, which the age avoids).
    const char* extensions = eglQueryString(dpy, EGL_EXTENSIONS);
    EGLint surfaceType = 0;
    eglGetConfigAttrib(dpy, chosen, EGL_SURFACE_TYPE, &surfaceType);
    if (extensions && std::strstr(extensions, "EGL_EXT_buffer_age"))
        keeping_ = Keeping::bufferAge;
    else if ((surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) &&
             eglSurfaceAttrib(dpy, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
        keeping_ = Keeping::preserved;
    if (!eglSwapInterval(dpy, 1)) eglSwapInterval(dpy, 0);
    egl_ = true;
    return true;
}

void GlSurface::closeNativeEgl() {
    if (!eglDisplay_) return;
    eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglContext_) eglDestroyContext(eglDisplay_, eglContext_);
    if (eglSurface_) eglDestroySurface(eglDisplay_, eglSurface_);
    eglTerminate(eglDisplay_);
    eglDisplay_ = eglSurface_ = eglContext_ = nullptr;
    egl_ = false;
    keeping_ = Keeping::nothing;
}

Vec2 GlSurface::drawableSize() const {
    int w = 0, h = 0;
    // SDL keeps the size from the window system's notices; asking EGL would cost a round trip.
    if (egl_)
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    else
        SDL_GL_GetDrawableSize(window_, &w, &h);
    // Each side is at least 1: a reported 0 by 0 becomes 1 by 1, so dividing by the size cannot
    // hit zero.
    return Vec2(static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1));
}

Vec2 GlSurface::surfaceSize() const {
    EGLint w = 0, h = 0;
    if (egl_) {
        eglQuerySurface(eglDisplay_, eglSurface_, EGL_WIDTH, &w);
        eglQuerySurface(eglDisplay_, eglSurface_, EGL_HEIGHT, &h);
        return Vec2(static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1));
    }
    return drawableSize();
}

void GlSurface::swap() {
    if (egl_)
        eglSwapBuffers(eglDisplay_, eglSurface_);
    else
        SDL_GL_SwapWindow(window_);
    ++swaps_;
}

int GlSurface::backBufferAge() const {
    if (!egl_ || swaps_ == 0) return 0;
    switch (keeping_) {
    case Keeping::nothing: return 0;
    case Keeping::preserved: return 1;
    case Keeping::bufferAge: {
        EGLint age = 0;
        if (!eglQuerySurface(eglDisplay_, eglSurface_, EGL_BUFFER_AGE_EXT, &age)) return 0;
        return age;
    }
    }
    return 0;
}

const char* GlSurface::keeping() const {
    if (!egl_) return "painted whole every frame";
    switch (keeping_) {
    case Keeping::nothing: return "painted whole every frame";
    case Keeping::preserved: return "kept across the swap";
    case Keeping::bufferAge: return "of known age";
    }
    return "?";
}

}  // namespace vt
