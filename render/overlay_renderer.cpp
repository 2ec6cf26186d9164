#include "render/overlay_renderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace vt {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // 0..1 across the quad
uniform vec2 uScreen;
uniform vec4 uQuad;    // min.xy, max.xy in pixels
uniform vec2 uOrigin;  // the shape's own origin, in pixels
out vec2 vPixel;       // from the shape's origin
void main() {
    vec2 pixel = mix(uQuad.xy, uQuad.zw, aCorner);
    vPixel = pixel - uOrigin;
    vec2 ndc = pixel / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// One program per shape, so that a fragment runs only its own shape's few operations. Each
// computes a signed distance in pixels (negative inside) and turns it into coverage over a pixel;
// what is the same for every pixel of a shape is worked out once, on the CPU.
#define VT_SHAPE_FRAGMENT(uniforms, body)                                 \
    "#version 300 es\n"                                                   \
    "precision highp float;\n"                                            \
    "in vec2 vPixel;\n"                                                   \
    "uniform vec4 uColor;\n" uniforms                                     \
    "out vec4 fragColor;\n"                                               \
    "void main() {\n" body                                                \
    "    fragColor = vec4(uColor.rgb, uColor.a * clamp(0.5 - d, 0.0, 1.0));\n" \
    "}\n"

// Origin at the centre; uInner: half the size less the radius.
const char* kRoundedRectFragment = VT_SHAPE_FRAGMENT(
    "uniform vec2 uInner;\n"
    "uniform float uRadius;\n",
    "    vec2 q = abs(vPixel) - uInner;\n"
    "    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;\n");

// Origin at one end; uEnd: the other end; uInvLength2: 1 / |uEnd|^2.
const char* kSegmentFragment = VT_SHAPE_FRAGMENT(
    "uniform vec2 uEnd;\n"
    "uniform float uInvLength2;\n"
    "uniform float uHalfWidth;\n",
    "    float h = clamp(dot(vPixel, uEnd) * uInvLength2, 0.0, 1.0);\n"
    "    float d = length(vPixel - uEnd * h) - uHalfWidth;\n");

// Origin at the centre; uKeep: the unit direction of the half kept, or zero for the whole ring.
const char* kRingFragment = VT_SHAPE_FRAGMENT(
    "uniform vec2 uKeep;\n"
    "uniform float uRadius;\n"
    "uniform float uHalfWidth;\n"
    "uniform bool uHalf;\n",
    "    float d = abs(length(vPixel) - uRadius) - uHalfWidth;\n"
    "    if (uHalf) d = max(d, -dot(vPixel, uKeep));\n");

// Origin at the first corner; uB, uC: the other two.
const char* kTriangleFragment = VT_SHAPE_FRAGMENT(
    "uniform vec2 uB;\n"
    "uniform vec2 uC;\n",
    "    vec2 e0 = uB, e1 = uC - uB, e2 = -uC;\n"
    "    vec2 v0 = vPixel, v1 = vPixel - uB, v2 = vPixel - uC;\n"
    "    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);\n"
    "    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);\n"
    "    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);\n"
    "    float s = sign(e0.x * e2.y - e0.y * e2.x);\n"
    "    vec2 m = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),\n"
    "                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),\n"
    "                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));\n"
    "    float d = -sqrt(m.x) * sign(m.y);\n");

#undef VT_SHAPE_FRAGMENT

const char* const kShapeFragments[] = {kRoundedRectFragment, kSegmentFragment, kRingFragment, kTriangleFragment};

// Glyphs: pixel positions and atlas coordinates per corner, the atlas holding coverage only.
const char* kTextVertex = R"(#version 300 es
layout(location = 0) in vec4 aGlyph;  // x, y from the text's top left; u, v
uniform vec2 uScreen;
uniform vec3 uPlace;  // origin.xy, scale
out vec2 vUv;
void main() {
    vec2 pixel = uPlace.xy + aGlyph.xy * uPlace.z;
    vUv = aGlyph.zw;
    vec2 ndc = pixel / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb, uColor.a * texture(uTex, vUv).r);
}
)";

}  // namespace

OverlayRenderer::~OverlayRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (textVbo_) glDeleteBuffers(1, &textVbo_);
    if (textVao_) glDeleteVertexArrays(1, &textVao_);
}

bool OverlayRenderer::init(std::string& error) {
    // The other shapes' programs are built when first drawn: most screens draw rectangles only.
    if (!buildShape(kRoundedRect, error)) return false;

    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    if (!textProgram_.build(kTextVertex, kTextFragment, error)) return false;
    textScreenLoc_ = textProgram_.uniform("uScreen");
    textPlaceLoc_ = textProgram_.uniform("uPlace");
    textColorLoc_ = textProgram_.uniform("uColor");
    textTexLoc_ = textProgram_.uniform("uTex");
    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

bool OverlayRenderer::buildShape(Mode mode, std::string& error) {
    Shape& s = shapes_[mode];
    s.tried = true;
    if (!s.program.build(kVertex, kShapeFragments[mode], error)) return false;
    s.screen = s.program.uniform("uScreen");
    s.quad = s.program.uniform("uQuad");
    s.origin = s.program.uniform("uOrigin");
    s.color = s.program.uniform("uColor");
    const char* names[4] = {};
    switch (mode) {
    case kRoundedRect: names[0] = "uInner", names[1] = "uRadius"; break;
    case kSegment: names[0] = "uEnd", names[1] = "uInvLength2", names[2] = "uHalfWidth"; break;
    case kRing: names[0] = "uKeep", names[1] = "uRadius", names[2] = "uHalfWidth", names[3] = "uHalf"; break;
    case kTriangle: names[0] = "uB", names[1] = "uC"; break;
    }
    for (int i = 0; i < 4; ++i) s.param[i] = names[i] ? s.program.uniform(names[i]) : -1;
    s.ready = true;
    return true;
}

void OverlayRenderer::begin(Vec2 screen) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    screen_ = screen;
    ++frame_;
    current_ = nullptr;
}

void OverlayRenderer::end() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    current_ = nullptr;
}

const OverlayRenderer::Shape* OverlayRenderer::use(Mode mode) {
    Shape& s = shapes_[mode];
    if (!s.tried) {
        std::string error;
        if (!buildShape(mode, error)) buildError_ = error;
    }
    if (!s.ready) return nullptr;
    if (current_ != &s) {
        glUseProgram(s.program.id());
        current_ = &s;
    }
    // The screen size is set once a frame in each program that draws.
    if (s.screenFrame != frame_) {
        glUniform2f(s.screen, screen_.x, screen_.y);
        s.screenFrame = frame_;
    }
    return &s;
}

void OverlayRenderer::quad(const Shape& s, Vec2 min, Vec2 max, Vec2 origin, Color color) {
    // One pixel of margin so the smoothed edge is not cut off.
    glUniform4f(s.quad, min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f);
    glUniform2f(s.origin, origin.x, origin.y);
    glUniform4fv(s.color, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void OverlayRenderer::roundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    const Shape* s = use(kRoundedRect);
    if (!s) return;
    Vec2 half = (max - min) * 0.5f;
    float r = std::min(std::max(radius, 0.0f), std::min(half.x, half.y));
    Vec2 inner = half - r;
    glUniform2f(s->param[0], inner.x, inner.y);
    glUniform1f(s->param[1], r);
    quad(*s, min, max, (min + max) * 0.5f, color);
}

void OverlayRenderer::segment(Vec2 a, Vec2 b, float width, Color color) {
    const Shape* s = use(kSegment);
    if (!s) return;
    Vec2 along = b - a;
    glUniform2f(s->param[0], along.x, along.y);
    glUniform1f(s->param[1], 1.0f / std::max(glm::dot(along, along), 1e-6f));
    glUniform1f(s->param[2], width * 0.5f);
    Vec2 pad(width * 0.5f);
    quad(*s, glm::min(a, b) - pad, glm::max(a, b) + pad, a, color);
}

void OverlayRenderer::ring(Vec2 centre, float radius, float width, Color color, Vec2 keepDir) {
    const Shape* s = use(kRing);
    if (!s) return;
    bool half = glm::dot(keepDir, keepDir) > 0.0f;
    Vec2 keep = half ? glm::normalize(keepDir) : Vec2(0.0f);
    glUniform2f(s->param[0], keep.x, keep.y);
    glUniform1f(s->param[1], radius);
    glUniform1f(s->param[2], width * 0.5f);
    glUniform1i(s->param[3], half ? 1 : 0);
    Vec2 ext(radius + width * 0.5f);
    quad(*s, centre - ext, centre + ext, centre, color);
}

void OverlayRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    const Shape* s = use(kTriangle);
    if (!s) return;
    glUniform2f(s->param[0], b.x - a.x, b.y - a.y);
    glUniform2f(s->param[1], c.x - a.x, c.y - a.y);
    quad(*s, glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), a, color);
}

void OverlayRenderer::glyphs(GLuint tex, const std::vector<float>& vertices, Vec2 origin, float scale, Color color) {
    if (!tex || vertices.empty()) return;
    glUseProgram(textProgram_.id());
    glBindVertexArray(textVao_);
    glUniform2f(textScreenLoc_, screen_.x, screen_.y);
    glUniform3f(textPlaceLoc_, origin.x, origin.y, scale);
    glUniform4fv(textColorLoc_, 1, glm::value_ptr(color));
    glUniform1i(textTexLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
    // Back to the shapes' quad for what follows; their program is set again by the next shape.
    current_ = nullptr;
    glBindVertexArray(vao_);
}

}  // namespace vt
