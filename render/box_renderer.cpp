#include "render/box_renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/scene.h"
#include "engine/shape.h"
#include "render/fingerprint.h"
#include "render/instance_attributes.h"

namespace vt {

namespace {

// Every box is one instance of the unit cube, drawn in a few calls for the whole scene: what
// differs between boxes comes in per instance. The light is the same over a whole face (its
// normal is), so it is worked out once per vertex and handed on flat: a key light from above and
// in front, a dimmer fill from the other side and a sky/ground ambient give every face of a box
// its own shade, so the shapes read clearly from any angle. What changes across a face (its
// height, its distance from the edges) is handed on as values that vary linearly, so the
// fragment stage has little left to do.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iMvp;     // takes locations 2 to 5
layout(location = 6) in mat3 iNormal;  // 6 to 8
layout(location = 9) in vec4 iRowY;    // the model matrix's row giving the world height
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iSize;   // the box's size in world units
layout(location = 12) in vec4 iRelief; // the neighbours' tops above this one's across +x, -x, +z, -z
uniform vec3 uLight;
uniform vec3 uFill;
uniform vec2 uShade;  // the heights where the darkening by depth is deepest and where it ends
flat out vec4 vLit;   // the face's colour in its light
flat out vec2 vHalf;  // half the face's width and height in world units
flat out float vUp;   // 1 on a face looking up, 0 on the others
out vec2 vAcross;     // where on the face, from its centre, in world units
out float vDepth;     // 0 at the deepest, 1 where no darkening by depth applies
flat out vec4 vRise;  // on a top: how far the walls across its sides rise above it, in world units
flat out vec4 vFall;  // on a top: 1 across each side where the neighbour is lower
flat out float vWallFoot;  // on a side: how far its neighbour is lower, in world units (0: none)
out float vAboveFoot;      // on a side: the height above that neighbour's top
void main() {
    vec3 n = normalize(iNormal * aNormal);
    float key = max(dot(n, uLight), 0.0);
    float fill = max(dot(n, uFill), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vLit = vec4(iColor.rgb * (0.36 + 0.12 * sky + 0.55 * key + 0.12 * fill), iColor.a);
    // The face's two directions: the axes its normal does not point along.
    vec3 axis = abs(aNormal);
    vec2 size = axis.x > 0.5 ? iSize.yz : axis.y > 0.5 ? iSize.xz : iSize.xy;
    vec2 local = axis.x > 0.5 ? aPos.yz : axis.y > 0.5 ? aPos.xz : aPos.xy;
    vHalf = size * 0.5;
    vUp = step(0.5, n.y);
    vAcross = local * size;
    float worldY = dot(iRowY, vec4(aPos, 1.0));
    vDepth = uShade.y > uShade.x ? (worldY - uShade.x) / (uShade.y - uShade.x) : 1.0;
    // The relief is given for boxes on the grid's axes only (others get none), so the face's own
    // axes are the world's.
    vRise = max(iRelief, 0.0) * iSize.y;
    vFall = step(0.001, -iRelief);
    float across = aNormal.x > 0.5 ? iRelief.x : aNormal.x < -0.5 ? iRelief.y : aNormal.z > 0.5 ? iRelief.z
                 : aNormal.z < -0.5 ? iRelief.w : 0.0;
    vWallFoot = max(-across, 0.0) * iSize.y;
    vAboveFoot = (aPos.y - 0.5 - across) * iSize.y;
    gl_Position = iMvp * vec4(aPos, 1.0);
}
)";

// Deeper is darker, so a hole reads as a hole even when looked at from straight above: a hole's
// floor much darker than the walls round it, which darken less, so that the floor and not the
// walls reads as the hole. Each face darkens towards its edges (a bevel of uBevel world units),
// so neighbouring boxes of one colour still read as separate blocks. A floor darkens further
// towards each wall that rises beside it, and where a wall meets it the wall's foot darkens too
// (the light the corner lets in), and the walls on the key light's side throw a soft shadow
// across it (uShadowReach: how far a wall of one unit throws it towards -x and -z). A top whose
// neighbour is lower gets a light rim along that edge, so a hole's outline reads as a line.
const char* kFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vLit;
flat in vec2 vHalf;
flat in float vUp;
in vec2 vAcross;
in float vDepth;
flat in vec4 vRise;
flat in vec4 vFall;
flat in float vWallFoot;
in float vAboveFoot;
uniform float uBevel;
uniform vec2 uShadowReach;
out vec4 fragColor;
void main() {
    float h = clamp(vDepth, 0.0, 1.0);
    vec2 toEdge = vHalf - abs(vAcross);
    float edge = min(toEdge.x, toEdge.y);
    float byDepth = mix(mix(0.62, 1.0, h), mix(0.2, 1.0, h * h), vUp);
    float light = byDepth * mix(0.58, 1.0, smoothstep(0.2 * uBevel, uBevel, edge));
    vec3 rgb = vLit.rgb;
    if (vUp > 0.5) {
        // Distances to the +x, -x, +z and -z edges of the top.
        vec4 toSide = vec4(vHalf.x - vAcross.x, vHalf.x + vAcross.x, vHalf.y - vAcross.y, vHalf.y + vAcross.y);
        vec4 near = 1.0 - smoothstep(vec4(0.0), vec4(0.42), toSide);
        vec4 occluded = 1.0 - 0.5 * min(vRise, 1.0) * near;
        light *= occluded.x * occluded.y * occluded.z * occluded.w;
        vec2 reach = vRise.xz * uShadowReach;
        vec2 shadow = step(0.001, reach) * (1.0 - smoothstep(reach - 0.12, reach + 0.12, toSide.xz));
        light *= 1.0 - 0.32 * max(shadow.x, shadow.y);
        vec4 rim = vFall * (1.0 - smoothstep(0.035, 0.06, toSide));
        rgb = mix(rgb, vec3(1.0), 0.7 * max(max(rim.x, rim.y), max(rim.z, rim.w)));
        light = mix(light, 1.0, max(max(rim.x, rim.y), max(rim.z, rim.w)));
    } else if (vWallFoot > 0.0) {
        light *= 1.0 - 0.4 * (1.0 - smoothstep(0.0, min(0.35, vWallFoot), vAboveFoot));
    }
    fragColor = vec4(rgb * light, vLit.a);
}
)";

// The flat marks on the ground: one colour, no light, so a program of its own rather than a
// branch every box fragment would pay for. The marks of a pass are instances of the cube, drawn in
// one call: a software driver keeps a copy of the whole draw state for every draw whose uniforms
// change.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in mat4 iMvp;  // takes locations 1 to 4
layout(location = 5) in vec4 iColor;
flat out vec4 vColor;
void main() {
    vColor = iColor;
    gl_Position = iMvp * vec4(aPos, 1.0);
}
)";

const char* kFlatFragment = R"(#version 300 es
precision mediump float;
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Unit cube centred on the origin, six faces of two triangles, normals per face.
void appendFace(std::vector<float>& out, Vec3 n, Vec3 u, Vec3 v) {
    Vec3 c = n * 0.5f;
    Vec3 p[4] = {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f, c - u * 0.5f + v * 0.5f};
    int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        out.insert(out.end(), {p[i].x, p[i].y, p[i].z, n.x, n.y, n.z});
    }
}

std::vector<float> cubeVertices() {
    std::vector<float> v;
    appendFace(v, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    appendFace(v, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    appendFace(v, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    appendFace(v, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    appendFace(v, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    appendFace(v, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
    return v;
}

}  // namespace

BoxRenderer::~BoxRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (markInstanceVbo_) glDeleteBuffers(1, &markInstanceVbo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (markVao_) glDeleteVertexArrays(1, &markVao_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void BoxRenderer::startCompiling() {
    GlProgram::prepare(kVertex, kFragment);
    GlProgram::prepare(kFlatVertex, kFlatFragment);
}

bool BoxRenderer::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    lightLoc_ = program_.uniform("uLight");
    fillLoc_ = program_.uniform("uFill");
    shadeLoc_ = program_.uniform("uShade");
    bevelLoc_ = program_.uniform("uBevel");
    shadowReachLoc_ = program_.uniform("uShadowReach");
    if (!flat_.build(kFlatVertex, kFlatFragment, error)) return false;

    std::vector<float> verts = cubeVertices();
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    const GLsizei vertexStride = 6 * sizeof(float);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Per instance: the columns of the two matrices, then the height row, the colour, the size and
    // the relief.
    setInstanceAttributes({{2, 4, offsetof(BoxInstance, mvp) + 0}, {3, 4, offsetof(BoxInstance, mvp) + 16},
                           {4, 4, offsetof(BoxInstance, mvp) + 32}, {5, 4, offsetof(BoxInstance, mvp) + 48},
                           {6, 3, offsetof(BoxInstance, normal) + 0}, {7, 3, offsetof(BoxInstance, normal) + 12},
                           {8, 3, offsetof(BoxInstance, normal) + 24}, {9, 4, offsetof(BoxInstance, rowY)},
                           {10, 4, offsetof(BoxInstance, color)}, {11, 3, offsetof(BoxInstance, size)},
                           {12, 4, offsetof(BoxInstance, relief)}},
                          sizeof(BoxInstance));

    // The marks use the cube's corners only.
    glGenVertexArrays(1, &markVao_);
    glBindVertexArray(markVao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, nullptr);
    glGenBuffers(1, &markInstanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, markInstanceVbo_);
    setInstanceAttributes({{1, 4, offsetof(MarkInstance, mvp) + 0}, {2, 4, offsetof(MarkInstance, mvp) + 16},
                           {3, 4, offsetof(MarkInstance, mvp) + 32}, {4, 4, offsetof(MarkInstance, mvp) + 48},
                           {5, 4, offsetof(MarkInstance, color)}},
                          sizeof(MarkInstance));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

namespace {

// The drawing hint that applies to an object: its own or the nearest one above it.
const DrawHint* hintOf(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (const DrawHint* h = o->get<DrawHint>(); h && h->isLive()) return h;
    return nullptr;
}

// Where a hint draws the boxes below it: scaled about the hinted object's place, then displaced.
Mat4 shiftOf(const DrawHint* hint) {
    if (!hint) return Mat4(1.0f);
    Mat4 m = glm::translate(Mat4(1.0f), hint->offset.get());
    if (const float s = hint->scale; s != 1.0f) {
        const Vec3 pivot = hint->object().worldPosition();
        m = m * glm::translate(Mat4(1.0f), pivot) * glm::scale(Mat4(1.0f), Vec3(s)) * glm::translate(Mat4(1.0f), -pivot);
    }
    return m;
}

}  // namespace

Mat4 BoxRenderer::modelOf(const BoxShape& box, const Mat4& shift) {
    return shift * box.object().localToWorld() * glm::translate(Mat4(1.0f), box.centre) *
           glm::scale(Mat4(1.0f), box.size);
}

ReliefBox BoxRenderer::boundsOf(const Mat4& model) {
    // On the grid's axes when each of the model's axes runs along one world axis.
    ReliefBox r;
    const Vec3 centre(model[3]);
    Vec3 half(0.0f);
    for (int a = 0; a < 3; ++a) {
        const Vec3 axis = Vec3(model[a]);
        const Vec3 mag = glm::abs(axis);
        const float big = std::max({mag.x, mag.y, mag.z});
        if (mag.x + mag.y + mag.z - big > 1e-4f * std::max(big, 1.0f)) r.aligned = false;
        half += mag * 0.5f;
    }
    r.lo = centre - half;
    r.hi = centre + half;
    return r;
}

bool BoxRenderer::instanceOf(const BoxShape& box, const Mat4& viewProj, const Mat4& shift, Vec4 relief, BoxInstance& out,
                             bool& mirrored) {
    const Mat4 model = modelOf(box, shift);
    // A flattened axis would make the normal matrix singular; such a box is invisible anyway.
    if (glm::abs(glm::determinant(Mat4(model))) < 1e-12f) return false;
    Mat4 mvp = viewProj * model;
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    std::memcpy(out.mvp, glm::value_ptr(mvp), sizeof out.mvp);
    std::memcpy(out.normal, glm::value_ptr(normal), sizeof out.normal);
    const float rowY[4] = {model[0][1], model[1][1], model[2][1], model[3][1]};
    std::memcpy(out.rowY, rowY, sizeof out.rowY);
    std::memcpy(out.color, glm::value_ptr(box.color), sizeof out.color);
    const float size[3] = {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))};
    std::memcpy(out.size, size, sizeof out.size);
    // The shader reads the relief along the box's own axes, the world's for a box on the grid.
    if (!boundsOf(model).aligned || glm::length(Vec3(model[0]) - Vec3(size[0], 0, 0)) > 1e-3f * size[0] ||
        glm::length(Vec3(model[2]) - Vec3(0, 0, size[2])) > 1e-3f * size[2])
        relief = Vec4(0.0f);
    std::memcpy(out.relief, glm::value_ptr(relief), sizeof out.relief);
    // Mirrored boxes (negative scale) turn their faces inside out.
    mirrored = glm::determinant(glm::mat3(model)) < 0;
    return true;
}

namespace {

// The pixels the unit cube covers through mvp, on a screen of the given size (the whole window
// where a corner lies behind the eye, as clipping may then reach anywhere).
PixelBox cubePixels(const Mat4& mvp, Vec2 screen) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 8; ++k) {
        const Vec4 clip = mvp * Vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1.0f);
        if (!(clip.w > 1e-6f)) return wholeWindow(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const float x = (clip.x / clip.w * 0.5f + 0.5f) * screen.x;
        const float y = (0.5f - clip.y / clip.w * 0.5f) * screen.y;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return pixelsAround(x0, y0, x1, y1);
}

bool reaches(const PixelBox& pixels, const PixelBox* area) { return !area || pixels.overlaps(*area); }

}  // namespace

void BoxRenderer::prepareBatch(const std::vector<Queued>& boxes, const Mat4& viewProj, Pass pass,
                               std::vector<Prepared>& out, FrameItems& items) {
    out.clear();
    for (const Queued& q : boxes) {
        Prepared p{};
        if (!instanceOf(*q.box, viewProj, q.shift, q.relief, p.instance, p.mirrored)) continue;
        Mat4 mvp;
        std::memcpy(glm::value_ptr(mvp), p.instance.mvp, sizeof p.instance.mvp);
        p.pixels = cubePixels(mvp, screen_);
        Fingerprint key;
        key.value(pass).value(q.box->object().id()).value(q.box).value(p.instance).value(p.mirrored).value(p.pixels);
        items.items.push_back({key.result(), p.pixels});
        out.push_back(p);
    }
}

void BoxRenderer::drawBatch(const std::vector<Prepared>& boxes, const PixelBox* area) {
    plain_.clear();
    mirrored_.clear();
    for (const Prepared& p : boxes)
        if (reaches(p.pixels, area)) (p.mirrored ? mirrored_ : plain_).push_back(p.instance);
    drawInstances(plain_, false);
    drawInstances(mirrored_, true);
    glFrontFace(GL_CCW);
}

void BoxRenderer::drawInstances(const std::vector<BoxInstance>& instances, bool mirrored) {
    if (instances.empty()) return;
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(BoxInstance)), instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(instances.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// A flat bar of the unit cube, unlit: from a to b on the ground (same height), width w.
void BoxRenderer::addBar(const Mat4& viewProj, Vec3 a, Vec3 b, float width, Color color, std::vector<Bar>& out) {
    Vec3 d = b - a;
    float length = glm::length(d);
    if (length < 1e-6f) return;
    float angle = std::atan2(-d.z, d.x);
    Mat4 model = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::rotate(Mat4(1.0f), angle, Vec3(0, 1, 0)) *
                 glm::scale(Mat4(1.0f), Vec3(length, 0.004f, width));
    Mat4 mvp = viewProj * model;
    out.push_back({mvp, color, cubePixels(mvp, screen_)});
}

void BoxRenderer::addMark(const Mat4& viewProj, const GroundMark& m, bool frameOnly, std::vector<Bar>& out) {
    const float h = m.size * 0.5f;
    const Vec3 c = m.centre;
    const Vec3 corner[4] = {c + Vec3(-h, 0, -h), c + Vec3(h, 0, -h), c + Vec3(h, 0, h), c + Vec3(-h, 0, h)};
    switch (m.style) {
    case GroundMark::Style::shadow:
        // Three nested squares of a third of the opacity each: dark in the middle, soft at the rim.
        for (float grow : {1.18f, 1.0f, 0.8f}) {
            Color layer = m.color;
            layer.a /= 3.0f;
            addBar(viewProj, c - Vec3(h * grow, 0, 0), c + Vec3(h * grow, 0, 0), m.size * grow, layer, out);
        }
        break;
    case GroundMark::Style::crossed:
        if (frameOnly) {  // a cross over the held piece would hide it: its frame says enough
            addMark(viewProj, {m.centre, m.size, m.color, GroundMark::Style::outline}, true, out);
            break;
        }
        addBar(viewProj, corner[0], corner[2], m.size * 0.12f, m.color, out);
        addBar(viewProj, corner[1], corner[3], m.size * 0.12f, m.color, out);
        [[fallthrough]];
    case GroundMark::Style::outline: {
        Color fillColor = m.color;
        fillColor.a *= 0.28f;
        if (!frameOnly) addBar(viewProj, c - Vec3(h, 0, 0), c + Vec3(h, 0, 0), m.size, fillColor, out);
        const float w = m.size * 0.1f;
        for (int k = 0; k < 4; ++k) {
            // Each side runs past the corners by half a width so that the frame closes.
            Vec3 a = corner[k], b = corner[(k + 1) % 4];
            Vec3 along = glm::normalize(b - a) * (w * 0.5f);
            Vec3 inward = (c - (a + b) * 0.5f) * (w / m.size);
            addBar(viewProj, a - along + inward, b + along + inward, w, m.color, out);
        }
        break;
    }
    }
}

void BoxRenderer::drawBars(const std::vector<Bar>& bars, const PixelBox* area) {
    if (std::none_of(bars.begin(), bars.end(), [area](const Bar& b) { return reaches(b.pixels, area); })) return;
    glUseProgram(flat_.id());
    glBindVertexArray(markVao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The instances of a draw are drawn in their order, so the marks blend over each other as
    // they would one draw each.
    marks_.clear();
    for (const Bar& b : bars) {
        if (!reaches(b.pixels, area)) continue;
        MarkInstance m;
        std::memcpy(m.mvp, glm::value_ptr(b.mvp), sizeof m.mvp);
        std::memcpy(m.color, glm::value_ptr(b.color), sizeof m.color);
        marks_.push_back(m);
    }
    glBindBuffer(GL_ARRAY_BUFFER, markInstanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(marks_.size() * sizeof(MarkInstance)), marks_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(marks_.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
}

void BoxRenderer::prepare(const Scene& scene, Vec2 screen, FrameItems& items) {
    screen_ = screen;
    scene_.clear();
    ghosts_.clear();
    held_.clear();
    underBars_.clear();
    overBars_.clear();
    const Camera* cam = scene.mainCamera();
    hasCamera_ = cam != nullptr;
    background_ = cam ? cam->background : Color(0.1f, 0.1f, 0.15f, 1.0f);
    Fingerprint whole;
    whole.value(items.whole).value(screen).value(hasCamera_).value(background_);
    if (!cam) {
        items.whole = whole.result();
        return;
    }
    // The camera and the height shading reach every box: either changed, the picture is new.
    const Mat4 viewProj = cam->projection(screen) * cam->view();
    const Mat4 view = cam->view();
    shade_ = Vec2(cam->shadeFloor, cam->shadeCeiling);
    whole.value(viewProj).value(shade_);
    items.whole = whole.result();

    // Nearest first: the depth test then turns away the hidden faces of the boxes behind before
    // they are shaded, which is most of a software rasteriser's work on a board of columns.
    std::vector<Queued> solid, onTop, ghosts;
    for (BoxShape* box : scene.componentsOf<BoxShape>()) {
        if (!box->isLive()) continue;
        const DrawHint* hint = hintOf(box->object());
        const Mat4 shift = shiftOf(hint);
        Vec3 centre = Vec3(shift * box->object().localToWorld() * Vec4(box->centre, 1.0f));
        Queued q{box, shift, -(view * Vec4(centre, 1.0f)).z, Vec4(0.0f)};
        (hint && hint->onTop ? onTop : hint && hint->seeThrough ? ghosts : solid).push_back(q);
    }
    // Only the scene's own boxes shape the ground: what is held or seen through floats over it.
    relief_.clear();
    for (const Queued& q : solid) relief_.push_back(boundsOf(modelOf(*q.box, q.shift)));
    const std::vector<Vec4> relief = reliefOf(relief_);
    for (size_t k = 0; k < solid.size(); ++k) solid[k].relief = relief[k];
    auto nearestFirst = [](const Queued& a, const Queued& b) { return a.depth < b.depth; };
    std::stable_sort(solid.begin(), solid.end(), nearestFirst);
    std::stable_sort(onTop.begin(), onTop.end(), nearestFirst);
    prepareBatch(solid, viewProj, Pass::scene, scene_, items);
    prepareBatch(ghosts, viewProj, Pass::ghost, ghosts_, items);
    prepareBatch(onTop, viewProj, Pass::held, held_, items);

    // Marks lie over the scene: a landing preview must show even where a column hides its cell.
    // The shadows first, then the cells; over what is held, the cells' frames once more.
    std::vector<const DrawHint*> hints;
    for (const DrawHint* h : scene.componentsOf<DrawHint>())
        if (h->isLive() && !h->marks.empty()) hints.push_back(h);
    enum class MarkPass { shadows, cells, overHeld };
    auto addMarks = [&](MarkPass pass, std::vector<Bar>& bars) {
        for (const DrawHint* h : hints) {
            const std::vector<GroundMark>& marks = h->marks.get();
            for (size_t k = 0; k < marks.size(); ++k) {
                if ((marks[k].style == GroundMark::Style::shadow) != (pass == MarkPass::shadows)) continue;
                const size_t first = bars.size();
                addMark(viewProj, marks[k], pass == MarkPass::overHeld, bars);
                for (size_t b = first; b < bars.size(); ++b) {
                    Fingerprint key;
                    key.value(pass).value(h->object().id()).value(h).value(k).value(b - first);
                    key.value(bars[b].mvp).value(bars[b].color).value(bars[b].pixels);
                    items.items.push_back({key.result(), bars[b].pixels});
                }
            }
        }
    };
    addMarks(MarkPass::shadows, underBars_);
    addMarks(MarkPass::cells, underBars_);
    if (!held_.empty()) addMarks(MarkPass::overHeld, overBars_);
}

void BoxRenderer::render(const PixelBox* area) {
    glClearColor(background_.r, background_.g, background_.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!hasCamera_) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The scene takes the far half of the depth range and what is held the near half, so that the
    // held piece lies over everything without a second clear of the depth buffer (a full-screen
    // fill on a software rasteriser) and still hides its own far faces.
    glDepthRangef(0.5f, 1.0f);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    const Vec3 light = glm::normalize(Vec3(0.45f, 0.8f, 0.35f));
    glUniform3fv(lightLoc_, 1, glm::value_ptr(light));
    glUniform3fv(fillLoc_, 1, glm::value_ptr(glm::normalize(Vec3(-light.x, 0.3f, -light.z))));
    glUniform2f(shadeLoc_, shade_.x, shade_.y);
    glUniform1f(bevelLoc_, 0.07f);
    glUniform2f(shadowReachLoc_, light.x / light.y, light.z / light.y);
    drawBatch(scene_, area);
    drawBars(underBars_, area);

    // A ghost over all that: its depth first, then its colour only where it is nearest, so that
    // its own far faces never show through its near ones. The depth is cleared whenever there is
    // a ghost at all, as a whole draw does, so that what is held meets the same depths.
    if (!ghosts_.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        drawBatch(ghosts_, area);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawBatch(ghosts_, area);
        glDisable(GL_BLEND);
        glDepthFunc(GL_LESS);
    }

    // What is held is drawn over everything else, still hiding its own far faces; its landing
    // cells then once more over it, so that the piece never hides where it would land.
    if (!held_.empty()) {
        glDepthRangef(0.0f, 0.5f);
        drawBatch(held_, area);
        drawBars(overBars_, area);
    }
    glBindVertexArray(0);
    glDepthRangef(0.0f, 1.0f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void BoxRenderer::draw(const Scene& scene, Vec2 screen) {
    FrameItems items;
    prepare(scene, screen, items);
    render();
}

}  // namespace vt
