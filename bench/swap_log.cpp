// Loaded with LD_PRELOAD into a program under measurement: every buffer swap that returns appends
// its wall-clock time ("%.6f" seconds, one a line) to the file named by $VT_SWAP_LOG. The benchmark
// scripts count frames and frame gaps from it the same way for every program, without the program's
// help. Both ways a program may swap are caught: eglSwapBuffers called directly (the game) and
// SDL_GL_SwapWindow (the floor); a swap SDL makes through EGL itself is counted once.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

thread_local int insideSwap = 0;

int logFd() {
    static const int fd = [] {
        const char* path = std::getenv("VT_SWAP_LOG");
        return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

void noteSwap() {
    int fd = logFd();
    if (fd < 0) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    char line[40];
    int n = std::snprintf(line, sizeof line, "%lld.%06ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
    // One write per line with O_APPEND: lines from two threads never interleave.
    if (n > 0 && ::write(fd, line, static_cast<size_t>(n)) < 0) return;
}

template <typename Fn>
Fn nextSymbol(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    Fn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

}  // namespace

extern "C" {

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Fn = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const Fn real = nextSymbol<Fn>("eglSwapBuffers");
    if (!real) return EGL_FALSE;
    ++insideSwap;
    EGLBoolean ok = real(display, surface);
    if (--insideSwap == 0 && ok) noteSwap();
    return ok;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    using Fn = void (*)(SDL_Window*);
    static const Fn real = nextSymbol<Fn>("SDL_GL_SwapWindow");
    if (!real) return;
    ++insideSwap;
    real(window);
    if (--insideSwap == 0) noteSwap();
}

}  // extern "C"
