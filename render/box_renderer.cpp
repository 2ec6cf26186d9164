#include "render/box_renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/draw_hint.h"
#include "engine/scene.h"
#include "engine/shape.h"

namespace vt {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uModelRowY;
out vec3 vNormal;
out float vWorldY;
out vec3 vLocal;
out vec3 vFaceAxis;
void main() {
    vNormal = uNormal * aNormal;
    vWorldY = dot(uModelRowY, vec4(aPos, 1.0));
    vLocal = aPos;
    vFaceAxis = abs(aNormal);
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// A key light from above and in front, a dimmer fill from the other side and a sky/ground
// ambient: every face of a box gets its own shade, so the shapes read clearly from any angle.
// Each face darkens towards its edges (a bevel of uBevel world units), so neighbouring boxes of
// one colour still read as separate blocks and the rim of a hole reads as a line.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in float vWorldY;
in vec3 vLocal;
in vec3 vFaceAxis;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec2 uShade;
uniform vec3 uSize;
uniform float uBevel;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    if (uUnlit > 0.5) {
        fragColor = uColor;
        return;
    }
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uLight), 0.0);
    float fill = max(dot(n, normalize(vec3(-uLight.x, 0.3, -uLight.z))), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float light = 0.36 + 0.12 * sky + 0.55 * key + 0.12 * fill;
    // Deeper is darker, so a hole reads as a hole even when looked at from straight above.
    if (uShade.y > uShade.x) {
        float h = clamp((vWorldY - uShade.x) / (uShade.y - uShade.x), 0.0, 1.0);
        light *= mix(0.34, 1.0, h * sqrt(h));
    }
    if (uBevel > 0.0) {
        vec3 toEdge = (0.5 - abs(vLocal)) * uSize + vFaceAxis * 1e4;
        float edge = min(toEdge.x, min(toEdge.y, toEdge.z));
        light *= mix(0.58, 1.0, smoothstep(0.2 * uBevel, uBevel, edge));
    }
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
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
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool BoxRenderer::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    mvpLoc_ = program_.uniform("uMvp");
    normalLoc_ = program_.uniform("uNormal");
    colorLoc_ = program_.uniform("uColor");
    lightLoc_ = program_.uniform("uLight");
    rowYLoc_ = program_.uniform("uModelRowY");
    shadeLoc_ = program_.uniform("uShade");
    sizeLoc_ = program_.uniform("uSize");
    bevelLoc_ = program_.uniform("uBevel");
    unlitLoc_ = program_.uniform("uUnlit");

    std::vector<float> verts = cubeVertices();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

namespace {

// The drawing hint that applies to an object: its own or the nearest one above it.
const DrawHint* hintOf(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (const DrawHint* h = o->get<DrawHint>(); h && h->isLive()) return h;
    return nullptr;
}

}  // namespace

void BoxRenderer::drawBox(const BoxShape& box, const Mat4& viewProj, Vec3 offset) {
    Mat4 model = glm::translate(Mat4(1.0f), offset) * box.object().localToWorld() *
                 glm::translate(Mat4(1.0f), box.centre) * glm::scale(Mat4(1.0f), box.size);
    // A flattened axis would make the normal matrix singular; such a box is invisible anyway.
    if (glm::abs(glm::determinant(Mat4(model))) < 1e-12f) return;
    // Mirrored boxes (negative scale) turn their faces inside out.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
    Mat4 mvp = viewProj * model;
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(colorLoc_, 1, glm::value_ptr(box.color));
    Vec4 rowY(model[0][1], model[1][1], model[2][1], model[3][1]);
    glUniform4fv(rowYLoc_, 1, glm::value_ptr(rowY));
    Vec3 worldSize(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
    glUniform3fv(sizeLoc_, 1, glm::value_ptr(worldSize));
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

// A flat bar of the unit cube, unlit: from a to b on the ground (same height), width w.
void BoxRenderer::drawBar(const Mat4& viewProj, Vec3 a, Vec3 b, float width, Color color) {
    Vec3 d = b - a;
    float length = glm::length(d);
    if (length < 1e-6f) return;
    float angle = std::atan2(-d.z, d.x);
    Mat4 model = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::rotate(Mat4(1.0f), angle, Vec3(0, 1, 0)) *
                 glm::scale(Mat4(1.0f), Vec3(length, 0.004f, width));
    Mat4 mvp = viewProj * model;
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

void BoxRenderer::drawMark(const Mat4& viewProj, const GroundMark& m) {
    const float h = m.size * 0.5f;
    const Vec3 c = m.centre;
    const Vec3 corner[4] = {c + Vec3(-h, 0, -h), c + Vec3(h, 0, -h), c + Vec3(h, 0, h), c + Vec3(-h, 0, h)};
    switch (m.style) {
    case GroundMark::Style::shadow:
        // Three nested squares of a third of the opacity each: dark in the middle, soft at the rim.
        for (float grow : {1.18f, 1.0f, 0.8f}) {
            Color layer = m.color;
            layer.a /= 3.0f;
            drawBar(viewProj, c - Vec3(h * grow, 0, 0), c + Vec3(h * grow, 0, 0), m.size * grow, layer);
        }
        break;
    case GroundMark::Style::crossed:
        drawBar(viewProj, corner[0], corner[2], m.size * 0.12f, m.color);
        drawBar(viewProj, corner[1], corner[3], m.size * 0.12f, m.color);
        [[fallthrough]];
    case GroundMark::Style::outline: {
        Color fillColor = m.color;
        fillColor.a *= 0.28f;
        drawBar(viewProj, c - Vec3(h, 0, 0), c + Vec3(h, 0, 0), m.size, fillColor);
        const float w = m.size * 0.1f;
        for (int k = 0; k < 4; ++k) {
            // Each side runs past the corners by half a width so that the frame closes.
            Vec3 a = corner[k], b = corner[(k + 1) % 4];
            Vec3 along = glm::normalize(b - a) * (w * 0.5f);
            Vec3 inward = (c - (a + b) * 0.5f) * (w / m.size);
            drawBar(viewProj, a - along + inward, b + along + inward, w, m.color);
        }
        break;
    }
    }
}

void BoxRenderer::draw(const Scene& scene, Vec2 screen) {
    const Camera* cam = scene.mainCamera();
    Color bg = cam ? cam->background : Color(0.1f, 0.1f, 0.15f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    glUniform3fv(lightLoc_, 1, glm::value_ptr(glm::normalize(Vec3(0.45f, 0.8f, 0.35f))));
    glUniform2f(shadeLoc_, cam->shadeFloor, cam->shadeCeiling);
    glUniform1f(bevelLoc_, 0.07f);
    glUniform1f(unlitLoc_, 0.0f);

    Mat4 viewProj = cam->projection(screen) * cam->view();
    std::vector<std::pair<const BoxShape*, Vec3>> onTop;
    for (BoxShape* box : scene.componentsOf<BoxShape>()) {
        if (!box->isLive()) continue;
        const DrawHint* hint = hintOf(box->object());
        Vec3 offset = hint ? hint->offset : Vec3(0.0f);
        if (hint && hint->onTop)
            onTop.emplace_back(box, offset);
        else
            drawBox(*box, viewProj, offset);
    }
    glFrontFace(GL_CCW);

    // Marks lie over the scene: a landing preview must show even where a column hides its cell.
    std::vector<const DrawHint*> hints;
    for (const DrawHint* h : scene.componentsOf<DrawHint>())
        if (h->isLive() && !h->marks.empty()) hints.push_back(h);
    if (!hints.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(unlitLoc_, 1.0f);
        for (const DrawHint* h : hints)
            for (const GroundMark& m : h->marks)
                if (m.style == GroundMark::Style::shadow) drawMark(viewProj, m);
        for (const DrawHint* h : hints)
            for (const GroundMark& m : h->marks)
                if (m.style != GroundMark::Style::shadow) drawMark(viewProj, m);
        glUniform1f(unlitLoc_, 0.0f);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
    }

    // What is held is drawn over everything else, still hiding its own far faces.
    if (!onTop.empty()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        for (auto& [box, offset] : onTop) drawBox(*box, viewProj, offset);
        glFrontFace(GL_CCW);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace vt
