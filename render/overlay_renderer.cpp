#include "render/overlay_renderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace vt {

namespace {

// One program for every shape and for text: what differs between them is a uniform (uShape), the
// same for a whole draw, so each fragment takes one branch and the driver compiles and keeps one
// program instead of one per shape. Shapes are a quad (aVert.xy from 0 to 1 across uQuad); a text
// run is its glyphs' corners (aVert.xy from the text's top left, aVert.zw in the atlas), placed
// by uPlace (origin, scale).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 aVert;
uniform vec2 uScreen;
uniform mediump int uShape;
uniform vec4 uQuad;    // min.xy, max.xy in pixels
uniform vec2 uOrigin;  // the shape's own origin, in pixels
uniform vec3 uPlace;   // text: origin.xy, scale
out vec2 vPixel;       // from the shape's origin
out vec2 vUv;
void main() {
    vec2 pixel;
    if (uShape == 5) {
        pixel = uPlace.xy + aVert.xy * uPlace.z;
        vUv = aVert.zw;
        vPixel = vec2(0.0);
    } else {
        pixel = mix(uQuad.xy, uQuad.zw, aVert.xy);
        vPixel = pixel - uOrigin;
        vUv = vec2(0.0);
    }
    vec2 ndc = pixel / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Each shape computes a signed distance in pixels (negative inside) and turns it into coverage
// over a pixel; what is the same for every pixel of a shape is worked out once, on the CPU and
// handed on in uP:
//   0 rounded rectangle, origin at the centre: uP.xy half the size less the radius, uP.z the radius;
//   1 segment, origin at one end: uP.xy the other end, uP.z 1 / its length squared, uP.w half the width;
//   2 ring, origin at the centre: uP.z the radius, uP.w half the width;
//   3 half ring: as 2, kept where the pixel lies towards uP.xy (a unit direction);
//   4 triangle, origin at the first corner: uP.xy and uP.zw the other two.
// Text (5) takes its coverage from the atlas.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec2 vUv;
uniform mediump int uShape;
uniform vec4 uP;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    float cover;
    if (uShape == 5) {
        cover = texture(uTex, vUv).r;
    } else {
        float d;
        if (uShape == 0) {
            vec2 q = abs(vPixel) - uP.xy;
            d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uP.z;
        } else if (uShape == 1) {
            float h = clamp(dot(vPixel, uP.xy) * uP.z, 0.0, 1.0);
            d = length(vPixel - uP.xy * h) - uP.w;
        } else if (uShape != 4) {
            d = abs(length(vPixel) - uP.z) - uP.w;
            if (uShape == 3) d = max(d, -dot(vPixel, uP.xy));
        } else {
            vec2 b = uP.xy, c = uP.zw;
            vec2 e0 = b, e1 = c - b, e2 = -c;
            vec2 v0 = vPixel, v1 = vPixel - b, v2 = vPixel - c;
            vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
            vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
            vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
            float s = sign(e0.x * e2.y - e0.y * e2.x);
            vec2 m = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                             vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                             vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
            d = -sqrt(m.x) * sign(m.y);
        }
        cover = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(uColor.rgb, uColor.a * cover);
}
)";

}  // namespace

OverlayRenderer::~OverlayRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (textVbo_) glDeleteBuffers(1, &textVbo_);
    if (textVao_) glDeleteVertexArrays(1, &textVao_);
}

void OverlayRenderer::prepare() { GlProgram::prepare(kVertex, kFragment); }

bool OverlayRenderer::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    screenLoc_ = program_.uniform("uScreen");
    shapeLoc_ = program_.uniform("uShape");
    quadLoc_ = program_.uniform("uQuad");
    originLoc_ = program_.uniform("uOrigin");
    placeLoc_ = program_.uniform("uPlace");
    paramLoc_ = program_.uniform("uP");
    colorLoc_ = program_.uniform("uColor");
    glUseProgram(program_.id());
    glUniform1i(program_.uniform("uTex"), 0);
    glUseProgram(0);

    const float corners[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void OverlayRenderer::begin(Vec2 screen) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    glUniform2f(screenLoc_, screen.x, screen.y);
    mode_ = -1;
}

void OverlayRenderer::end() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void OverlayRenderer::use(Mode mode) {
    if (mode_ == mode) return;
    glUniform1i(shapeLoc_, mode);
    mode_ = mode;
}

void OverlayRenderer::quad(Mode mode, Vec4 param, Vec2 min, Vec2 max, Vec2 origin, Color color) {
    use(mode);
    glUniform4f(paramLoc_, param.x, param.y, param.z, param.w);
    // One pixel of margin so the smoothed edge is not cut off.
    glUniform4f(quadLoc_, min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f);
    glUniform2f(originLoc_, origin.x, origin.y);
    glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void OverlayRenderer::roundedRect(Vec2 min, Vec2 max, float radius, Color color) {
    Vec2 half = (max - min) * 0.5f;
    float r = std::min(std::max(radius, 0.0f), std::min(half.x, half.y));
    Vec2 inner = half - r;
    quad(kRoundedRect, Vec4(inner.x, inner.y, r, 0.0f), min, max, (min + max) * 0.5f, color);
}

void OverlayRenderer::segment(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 along = b - a;
    Vec2 pad(width * 0.5f);
    quad(kSegment, Vec4(along.x, along.y, 1.0f / std::max(glm::dot(along, along), 1e-6f), width * 0.5f),
         glm::min(a, b) - pad, glm::max(a, b) + pad, a, color);
}

void OverlayRenderer::ring(Vec2 centre, float radius, float width, Color color, Vec2 keepDir) {
    bool half = glm::dot(keepDir, keepDir) > 0.0f;
    Vec2 keep = half ? glm::normalize(keepDir) : Vec2(0.0f);
    Vec2 ext(radius + width * 0.5f);
    quad(half ? kHalfRing : kRing, Vec4(keep.x, keep.y, radius, width * 0.5f), centre - ext, centre + ext, centre, color);
}

void OverlayRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    quad(kTriangle, Vec4(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y), glm::min(a, glm::min(b, c)),
         glm::max(a, glm::max(b, c)), a, color);
}

void OverlayRenderer::glyphs(GLuint tex, const std::vector<float>& vertices, Vec2 origin, float scale, Color color) {
    if (!tex || vertices.empty()) return;
    use(kText);
    glBindVertexArray(textVao_);
    glUniform3f(placeLoc_, origin.x, origin.y, scale);
    glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
    // Back to the shapes' quad for what follows.
    glBindVertexArray(vao_);
}

}  // namespace vt
