#pragma once
// Draws the scene's boxes: every live object with a BoxShape, lit and flat shaded in its colour,
// through the main camera. One unit cube mesh serves every box. DrawHints move boxes, lay flat
// marks over the scene, and put what is held over everything else.
#include <string>

#include <GLES3/gl3.h>

#include "desktop/gl_program.h"
#include "engine/math.h"

namespace vt {

class Scene;
class BoxShape;
struct GroundMark;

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
    void drawBox(const BoxShape& box, const Mat4& viewProj, Vec3 offset);
    void drawBar(const Mat4& viewProj, Vec3 a, Vec3 b, float width, Color color);
    void drawMark(const Mat4& viewProj, const GroundMark& mark);

    GlProgram program_;
    GlProgram flat_;
    GLint flatMvpLoc_ = -1;
    GLint flatColorLoc_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint mvpLoc_ = -1;
    GLint normalLoc_ = -1;
    GLint colorLoc_ = -1;
    GLint lightLoc_ = -1;
    GLint rowYLoc_ = -1;
    GLint shadeLoc_ = -1;
    GLint sizeLoc_ = -1;
    GLint bevelLoc_ = -1;
    GLint fillLoc_ = -1;
};

}  // namespace vt
