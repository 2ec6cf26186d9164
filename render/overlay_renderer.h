#pragma once
// Flat two-dimensional shapes over the 3D view, in screen pixels with y downwards: rounded
// rectangles, thick line segments, rings, triangles, and text as glyphs from an atlas. Each shape's
// edge is smoothed over one pixel by a distance function in the fragment shader, so icons drawn
// from a few shapes stay crisp at any scale. Shapes and text share one program, built at init.
// A frame's shapes are taken down first (begin ... end, no GL) and drawn by render, whole or only
// what reaches into an area: so what each covers is known before anything is drawn.
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "render/frame_damage.h"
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
    static void startCompiling();
    // Starts taking down a frame's shapes, in pixels of a screen of this size (no GL).
    void begin(Vec2 screen);
    // The widget the shapes that follow belong to: part of their keys (items).
    void setOwner(uint64_t owner) {
        owner_ = owner;
        ownerShapes_ = 0;
    }
    void end() {}
    // Each shape taken down since begin: its pixels and key.
    void addItems(FrameItems& items) const;
    // Draws the shapes taken down, in their order; with an area, only those that reach into it
    // (the caller scissors the drawing to it).
    void render(const PixelBox* area = nullptr);

    void roundedRect(Vec2 min, Vec2 max, float radius, Color color);
    void segment(Vec2 a, Vec2 b, float width, Color color);
    // A ring of the given radius and line width, kept only where (p - centre) . keepDir >= 0
    // when keepDir is not zero (half rings for sound waves, handles).
    void ring(Vec2 centre, float radius, float width, Color color, Vec2 keepDir = Vec2(0.0f));
    void disc(Vec2 centre, float radius, Color color) { ring(centre, radius * 0.5f, radius, color); }
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // A text run (text_cache.h) in one draw: its glyphs' coverage from the atlas tex, tinted with
    // color, placed with its top left corner at origin and scaled by scale. The vertices are read
    // when the run is drawn: they must stay as they are until render.
    void glyphs(GLuint tex, const std::vector<float>& vertices, Vec2 origin, float scale, Color color);

private:
    enum Mode { kRoundedRect = 0, kSegment = 1, kRing = 2, kHalfRing = 3, kTriangle = 4, kText = 5 };
    struct Shape {
        Mode mode;
        Vec4 param;   // the shape's parameters (iP); text: origin.xy, scale (uPlace)
        Vec4 quad;    // the quad drawn, in pixels; text: none
        Vec2 origin;  // the shape's own origin
        Color color;
        GLuint texture;                       // text only
        const std::vector<float>* vertices;  // text only
        uint64_t key;
        PixelBox pixels;
    };
    // A shape as the program takes it, one per instance of the quad.
    struct ShapeInstance {
        float shape;
        float param[4];
        float quad[4];
        float origin[2];
        float color[4];
    };
    // Draws the shapes gathered since the last draw, in one call.
    void drawShapes();
    void quad(Mode mode, Vec4 param, Vec2 min, Vec2 max, Vec2 origin, Color color);
    void add(Shape shape);

    GlProgram program_;
    GLint screenLoc_ = -1, textLoc_ = -1, placeLoc_ = -1, colorLoc_ = -1;
    int text_ = -1;  // uText as set, -1 at the start of a frame
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint instanceVbo_ = 0;
    std::vector<ShapeInstance> instances_;
    GLuint textVao_ = 0;
    GLuint textVbo_ = 0;
    GLuint standIn_ = 0;  // a texture like the glyph atlases, bound until one of them is
    Vec2 screen_{1.0f};
    std::vector<Shape> shapes_;
    uint64_t owner_ = 0;
    uint64_t ownerShapes_ = 0;  // shapes of the owner so far
};

}  // namespace vt
