#pragma once
// Draws the scene's boxes: every live object with a BoxShape, lit and flat shaded in its colour,
// through the main camera. One unit cube mesh serves every box, drawn as instances: a call for
// the scene's boxes and one for what is held, not one per box. DrawHints move boxes, lay flat
// marks over the scene, and put what is held over everything else.
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "render/box_relief.h"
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
    static void prepare();
    // Clears to the camera's background (or a dark default with no camera) and draws the boxes.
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
        Vec3 offset;
        float depth;  // distance in front of the camera, of the box's centre
        Vec4 relief;  // its neighbours' heights, for the scene's own boxes
    };
    static Mat4 modelOf(const BoxShape& box, Vec3 offset);
    static ReliefBox boundsOf(const Mat4& model);
    // False for a box flattened to nothing; mirrored tells a box turned inside out by its scale.
    static bool instanceOf(const BoxShape& box, const Mat4& viewProj, Vec3 offset, Vec4 relief, BoxInstance& out,
                           bool& mirrored);
    // The boxes in their order, the mirrored ones after the others (they need the other winding).
    void drawBatch(const std::vector<Queued>& boxes, const Mat4& viewProj);
    void drawInstances(const std::vector<BoxInstance>& instances, bool mirrored);
    void drawBar(const Mat4& viewProj, Vec3 a, Vec3 b, float width, Color color);
    // frameOnly: an outline's or a cross's frame without its fill, drawn over a held piece.
    void drawMark(const Mat4& viewProj, const GroundMark& mark, bool frameOnly);

    GlProgram program_;
    GlProgram flat_;
    GLint flatMvpLoc_ = -1;
    GLint flatColorLoc_ = -1;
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
};

}  // namespace vt
