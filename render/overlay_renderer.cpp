#include "render/overlay_renderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace vt {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // 0..1 across the quad
uniform vec2 uScreen;
uniform vec4 uQuad;  // min.xy, max.xy in pixels
out vec2 vPixel;
void main() {
    vPixel = mix(uQuad.xy, uQuad.zw, aCorner);
    vec2 ndc = vPixel / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Every mode computes a signed distance in pixels (negative inside) and turns it into coverage.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
uniform int uMode;
uniform vec4 uColor;
uniform vec2 uP0;
uniform vec2 uP1;
uniform vec2 uP2;
uniform vec4 uParam;
out vec4 fragColor;

float segmentDistance(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
    return length(pa - ba * h);
}

float triangleDistance(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    float d;
    if (uMode == 0) {
        vec2 centre = (uP0 + uP1) * 0.5;
        vec2 halfSize = (uP1 - uP0) * 0.5;
        float r = min(uParam.x, min(halfSize.x, halfSize.y));
        vec2 q = abs(vPixel - centre) - halfSize + r;
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else if (uMode == 1) {
        d = segmentDistance(vPixel, uP0, uP1) - uParam.x * 0.5;
    } else if (uMode == 2) {
        vec2 rel = vPixel - uP0;
        d = abs(length(rel) - uParam.x) - uParam.y * 0.5;
        if (dot(uP1, uP1) > 0.0) d = max(d, -dot(rel, normalize(uP1)));
    } else {
        d = triangleDistance(vPixel, uP0, uP1, uP2);
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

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
    if (!program_.build(kVertex, kFragment, error)) return false;
    screenLoc_ = program_.uniform("uScreen");
    quadLoc_ = program_.uniform("uQuad");
    modeLoc_ = program_.uniform("uMode");
    colorLoc_ = program_.uniform("uColor");
    p0Loc_ = program_.uniform("uP0");
    p1Loc_ = program_.uniform("uP1");
    p2Loc_ = program_.uniform("uP2");
    paramLoc_ = program_.uniform("uParam");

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

void OverlayRenderer::begin(Vec2 screen) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    glUniform2f(screenLoc_, screen.x, screen.y);
    screen_ = screen;
}

void OverlayRenderer::end() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void OverlayRenderer::quad(Vec2 min, Vec2 max, int mode, Color color) {
    // One pixel of margin so the smoothed edge is not cut off.
    glUniform4f(quadLoc_, min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f);
    glUniform1i(modeLoc_, mode);
    glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void OverlayRenderer::roundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    glUniform2f(p0Loc_, min.x, min.y);
    glUniform2f(p1Loc_, max.x, max.y);
    glUniform4f(paramLoc_, std::max(radius, 0.0f), 0, 0, 0);
    quad(min, max, kRoundedRect, color);
}

void OverlayRenderer::segment(Vec2 a, Vec2 b, float width, Color color) {
    glUniform2f(p0Loc_, a.x, a.y);
    glUniform2f(p1Loc_, b.x, b.y);
    glUniform4f(paramLoc_, width, 0, 0, 0);
    Vec2 pad(width * 0.5f);
    quad(glm::min(a, b) - pad, glm::max(a, b) + pad, kSegment, color);
}

void OverlayRenderer::ring(Vec2 centre, float radius, float width, Color color, Vec2 keepDir) {
    glUniform2f(p0Loc_, centre.x, centre.y);
    glUniform2f(p1Loc_, keepDir.x, keepDir.y);
    glUniform4f(paramLoc_, radius, width, 0, 0);
    Vec2 ext(radius + width * 0.5f);
    quad(centre - ext, centre + ext, kRing, color);
}

void OverlayRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    glUniform2f(p0Loc_, a.x, a.y);
    glUniform2f(p1Loc_, b.x, b.y);
    glUniform2f(p2Loc_, c.x, c.y);
    quad(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), kTriangle, color);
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
    // Back to the shapes' program for what follows.
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
}

}  // namespace vt
