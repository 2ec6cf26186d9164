// The floor under the window's costs: what SDL2 and OpenGL ES 3 cost on this machine before a program
// draws anything of its own. bench/floor_vs_game.sh measures the game against it.
//
//   floor_window [--loop] [--shaded] [--window WxH]
//
// It opens a window as the game does (540x960 by default, an OpenGL ES 3.0 context through EGL with a
// 24-bit depth buffer), clears it and swaps once, then waits for events (redrawing when the window
// system asks for it) until it is closed or sent SIGTERM. With --loop it clears and swaps 60 times a
// second instead, reading its events before each frame, the way a game's loop does. With --shaded every
// picture also draws one triangle over the window through the smallest program there is (a position
// in, one colour out): the least that any program which draws something of its own pays the driver
// for it (compiling its pipeline, the code and memory that takes), where the plain floor pays none.
#include <SDL.h>
#include <SDL_opengles2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool parseSize(const char* text, int& w, int& h) {
    return std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

const char* kVertex = "#version 300 es\nlayout(location = 0) in vec2 aPos;\n"
                      "void main() { gl_Position = vec4(aPos, 0.5, 1.0); }\n";
const char* kFragment = "#version 300 es\nprecision mediump float;\nout vec4 fragColor;\n"
                        "void main() { fragColor = vec4(0.9, 0.5, 0.2, 1.0); }\n";

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// The triangle's program and vertices (0: none, the plain floor).
GLuint program = 0, vbo = 0;

bool makeTriangle() {
    program = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    const float corners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    return true;
}

void clearAndSwap(SDL_Window* window) {
    glClearColor(0.10f, 0.12f, 0.16f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (program) glDrawArrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    bool loop = false, shaded = false;
    int w = 540, h = 960;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "--shaded") == 0) {
            shaded = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc && parseSize(argv[i + 1], w, h)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: floor_window [--loop] [--shaded] [--window WxH]\n");
            return 2;
        }
    }

    // The game draws through EGL on X11 too; SDL would pick GLX there for an ES context otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor_window: no OpenGL ES 3.0 window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (shaded && !makeTriangle()) {
        std::fprintf(stderr, "floor_window: the triangle's program did not link\n");
        return 1;
    }

    clearAndSwap(window);
    std::printf("first picture at %.3f s of the wall clock\n",
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::fflush(stdout);

    bool running = true;
    SDL_Event e;
    if (!loop) {
        while (running && SDL_WaitEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) clearAndSwap(window);
        }
    } else {
        // Frames on a fixed schedule, not a fixed sleep: the time a frame takes does not slow the rate.
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
        auto next = Clock::now() + period;
        while (running) {
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) running = false;
            clearAndSwap(window);
            std::this_thread::sleep_until(next);
            next += period;
            // Far behind (the process was stopped): start the schedule again from now.
            if (Clock::now() > next + 4 * period) next = Clock::now() + period;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
