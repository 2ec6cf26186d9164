#include "render/gl_program.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {

// KHR_parallel_shader_compile's query: true once a program's compile and link have ended.
constexpr GLenum kCompletionStatus = 0x91B1;

struct Prepared {
    const char* vertexSource;
    const char* fragmentSource;
    GLuint vs, fs, program;
    bool waited;  // its link status asked for (and so waited for) already
};
std::vector<Prepared> prepared;
bool canAskCompletion = false;

GLuint startCompile(GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// The compile's result: the shader, or 0 with the compiler's words in error (the shader deleted).
GLuint checkCompile(GLenum stage, GLuint s, std::string& error) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, text.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
    glDeleteShader(s);
    return 0;
}

GLuint startLink(GLuint vs, GLuint fs) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    return program;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::prepare(const char* vertexSource, const char* fragmentSource) {
    for (const Prepared& p : prepared)
        if (p.vertexSource == vertexSource && p.fragmentSource == fragmentSource) return;
    GLuint vs = startCompile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = startCompile(GL_FRAGMENT_SHADER, fragmentSource);
    prepared.push_back({vertexSource, fragmentSource, vs, fs, startLink(vs, fs), false});
    glFlush();  // the driver starts on it now, not at the next call that waits
}

bool GlProgram::preparedDone() {
    if (!canAskCompletion) {
        // The driver cannot say without being waited for: each call waits for one program.
        auto next = std::find_if(prepared.begin(), prepared.end(), [](const Prepared& p) { return !p.waited; });
        if (next == prepared.end()) return true;
        GLint linked = 0;
        glGetProgramiv(next->program, GL_LINK_STATUS, &linked);
        next->waited = true;
        return std::none_of(prepared.begin(), prepared.end(), [](const Prepared& p) { return !p.waited; });
    }
    return std::all_of(prepared.begin(), prepared.end(), [](const Prepared& p) {
        GLint done = 0;
        glGetProgramiv(p.program, kCompletionStatus, &done);
        return done != 0;
    });
}

void GlProgram::setCanAskCompletion(bool can) { canAskCompletion = can; }

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = 0, fs = 0;
    auto found = std::find_if(prepared.begin(), prepared.end(), [&](const Prepared& p) {
        return p.vertexSource == vertexSource && p.fragmentSource == fragmentSource;
    });
    if (found != prepared.end()) {
        vs = found->vs;
        fs = found->fs;
        program_ = found->program;
        prepared.erase(found);
    } else {
        vs = startCompile(GL_VERTEX_SHADER, vertexSource);
        fs = startCompile(GL_FRAGMENT_SHADER, fragmentSource);
        program_ = startLink(vs, fs);
    }
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return true;
    }
    // A stage that did not compile says why better than the linker does.
    if (!checkCompile(GL_VERTEX_SHADER, vs, error)) {
        glDeleteShader(fs);
    } else if (!checkCompile(GL_FRAGMENT_SHADER, fs, error)) {
        glDeleteShader(vs);
    } else {
        char text[1024] = {};
        glGetProgramInfoLog(program_, sizeof text, nullptr, text);
        error = std::string("link: ") + text;
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}

}  // namespace vt
