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

    // False (with the compiler's or linker's words in error) when either stage fails.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace vt
