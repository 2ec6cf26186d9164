#pragma once
// Draws the scene's boxes: every live object with a BoxShape, lit and flat shaded in its colour,
// through the main camera. One unit cube mesh serves every box.
#include <string>

#include <GLES3/gl3.h>

#include "desktop/gl_program.h"
#include "engine/math.h"

namespace vt {

class Scene;

class BoxRenderer {
public:
    BoxRenderer() = default;
    ~BoxRenderer();
    BoxRenderer(const BoxRenderer&) = delete;
    BoxRenderer& operator=(const BoxRenderer&) = delete;

    bool init(std::string& error);
    // Clears to the camera's background (or a dark default with no camera) and draws the boxes.
    void draw(const Scene& scene, Vec2 screen);

private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint mvpLoc_ = -1;
    GLint normalLoc_ = -1;
    GLint colorLoc_ = -1;
    GLint lightLoc_ = -1;
    GLint rowYLoc_ = -1;
    GLint shadeLoc_ = -1;
};

}  // namespace vt
