#pragma once
// Flat two-dimensional shapes over the 3D view, in screen pixels with y downwards: rounded
// rectangles, thick line segments, rings, triangles, and text as glyphs from an atlas. Each shape's
// edge is smoothed over one pixel by a distance function in the fragment shader, so icons drawn
// from a few shapes stay crisp at any scale. Shapes and text share one program, built at init.
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "render/gl_program.h"
#include "engine/math.h"

namespace vt {

class OverlayRenderer {
public:
    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool init(std::string& error);
    // Starts compiling the program init builds (GlProgram::prepare).
    static void prepare();
    // Sets the pixel space and the blending; call once per frame before the shapes.
    void begin(Vec2 screen);
    void end();

    void roundedRect(Vec2 min, Vec2 max, float radius, Color color);
    void segment(Vec2 a, Vec2 b, float width, Color color);
    // A ring of the given radius and line width, kept only where (p - centre) . keepDir >= 0
    // when keepDir is not zero (half rings for sound waves, handles).
    void ring(Vec2 centre, float radius, float width, Color color, Vec2 keepDir = Vec2(0.0f));
    void disc(Vec2 centre, float radius, Color color) { ring(centre, radius * 0.5f, radius, color); }
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A text run (text_cache.h) in one draw: its glyphs' coverage from the atlas tex, tinted with
    // color, placed with its top left corner at origin and scaled by scale.
    void glyphs(GLuint tex, const std::vector<float>& vertices, Vec2 origin, float scale, Color color);

private:
    enum Mode { kRoundedRect = 0, kSegment = 1, kRing = 2, kHalfRing = 3, kTriangle = 4, kText = 5 };
    void use(Mode mode);
    void quad(Mode mode, Vec4 param, Vec2 min, Vec2 max, Vec2 origin, Color color);

    GlProgram program_;
    GLint screenLoc_ = -1, shapeLoc_ = -1, quadLoc_ = -1, originLoc_ = -1, placeLoc_ = -1, paramLoc_ = -1, colorLoc_ = -1;
    int mode_ = -1;  // the shape the program is set for, -1 after begin()
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint textVao_ = 0;
    GLuint textVbo_ = 0;
};

}  // namespace vt
