#pragma once
// A linked GLSL ES 300 program, built from two sources; failures are reported as text.
#include <string>

#include <GLES3/gl3.h>

namespace vt {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's or linker's words in error) when either stage fails. Sources that
    // were prepared (below) are not compiled again: build takes that program and waits only for
    // what of its compiling is left.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    // Starts compiling and linking a program for the current context without waiting for either:
    // the driver works on it while the caller goes on. The sources are told apart by their
    // addresses (the renderers' static texts). Asking whether a compile succeeded is what waits for
    // it, so a front end that must not hold its thread long prepares its programs, lets time pass
    // until preparedDone(), and builds them after.
    static void prepare(const char* vertexSource, const char* fragmentSource);
    // True when the driver says every prepared program is compiled and linked (with
    // KHR_parallel_shader_compile enabled on the context). Without that extension the driver says
    // only by being waited for: each call then waits for one more program, and is true once it has
    // waited for the last, so that no call waits for all of them.
    static bool preparedDone();
    // Whether the context lets preparedDone() ask (the caller enables the extension first).
    static void setCanAskCompletion(bool can);

private:
    GLuint program_ = 0;
};

}  // namespace vt
