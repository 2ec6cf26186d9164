#pragma once
// Draws the scene's boxes: every live object with a BoxShape, lit and flat shaded in its colour,
// through the main camera. One unit cube mesh serves every box, drawn as instances: a call for
// the scene's boxes and one for what is held, not one per box. DrawHints move boxes, lay flat
// marks over the scene, and put what is held over everything else. A frame is worked out first
// (prepare: what each box and mark covers on the screen) and drawn afterwards, whole or only
// where the picture changed.
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "render/box_relief.h"
#include "render/frame_damage.h"
#include "render/gl_program.h"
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
    // Starts compiling the programs init builds (GlProgram::prepare).
    static void startCompiling();
    // Works out this frame's boxes and marks, and adds each one's pixels and key to items (with
    // the background and the camera in items.whole). Touches no GL: it runs without a context.
    void prepare(const Scene& scene, Vec2 screen, FrameItems& items);
    // Draws what prepare found: clears to the camera's background (or a dark default with no
    // camera) and draws the boxes and marks. With an area, only what reaches into it is drawn
    // (the caller scissors the drawing to it): the pixels inside come out as a whole draw's.
    void render(const PixelBox* area = nullptr);
    // Both, over the whole window.
    void draw(const Scene& scene, Vec2 screen);

private:
    // What the vertex stage gets per box, laid out as its attributes read it.
    struct BoxInstance {
        float mvp[16];
        float normal[9];
        float rowY[4];
        float color[4];
        float size[3];
        float relief[4];  // see reliefOf: on a box off the grid's axes, none
    };
    struct Queued {
        const BoxShape* box;
        Mat4 shift;   // how its drawing hint moves it from where it lies
        float depth;  // distance in front of the camera, of the box's centre
        Vec4 relief;  // its neighbours' heights, for the scene's own boxes
    };
    // A box ready to draw: the mirrored ones need the other winding.
    struct Prepared {
        BoxInstance instance;
        bool mirrored;
        PixelBox pixels;
    };
    // A flat bar of a mark, unlit, in one colour.
    struct Bar {
        Mat4 mvp;
        Color color;
        PixelBox pixels;
    };
    enum class Pass { scene, ghost, held };
    static Mat4 modelOf(const BoxShape& box, const Mat4& shift);
    static ReliefBox boundsOf(const Mat4& model);
    // False for a box flattened to nothing; mirrored tells a box turned inside out by its scale.
    static bool instanceOf(const BoxShape& box, const Mat4& viewProj, const Mat4& shift, Vec4 relief, BoxInstance& out,
                           bool& mirrored);
    void prepareBatch(const std::vector<Queued>& boxes, const Mat4& viewProj, Pass pass, std::vector<Prepared>& out,
                      FrameItems& items);
    // The boxes in their order, the mirrored ones after the others.
    void drawBatch(const std::vector<Prepared>& boxes, const PixelBox* area);
    void drawInstances(const std::vector<BoxInstance>& instances, bool mirrored);
    void addBar(const Mat4& viewProj, Vec3 a, Vec3 b, float width, Color color, std::vector<Bar>& out);
    // frameOnly: an outline's or a cross's frame without its fill, drawn over a held piece.
    void addMark(const Mat4& viewProj, const GroundMark& mark, bool frameOnly, std::vector<Bar>& out);
    void drawBars(const std::vector<Bar>& bars, const PixelBox* area);

    GlProgram program_;
    GlProgram flat_;
    // A mark as the flat program takes it, one per instance of the cube.
    struct MarkInstance {
        float mvp[16];
        float color[4];
    };
    std::vector<MarkInstance> marks_;
    GLuint markInstanceVbo_ = 0;
    GLuint vao_ = 0;
    GLuint markVao_ = 0;
    GLuint vbo_ = 0;
    GLuint instanceVbo_ = 0;
    std::vector<BoxInstance> plain_, mirrored_;  // kept from frame to frame for their room
    std::vector<ReliefBox> relief_;
    GLint lightLoc_ = -1;
    GLint shadeLoc_ = -1;
    GLint bevelLoc_ = -1;
    GLint shadowReachLoc_ = -1;
    GLint fillLoc_ = -1;

    // What prepare found, for render.
    Vec2 screen_{1.0f};
    Color background_{0.1f, 0.1f, 0.15f, 1.0f};
    bool hasCamera_ = false;
    Vec2 shade_{0.0f};
    std::vector<Prepared> scene_, ghosts_, held_;
    std::vector<Bar> underBars_, overBars_;  // the marks under what is held, and over it
};

}  // namespace vt
