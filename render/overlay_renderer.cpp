#include "render/overlay_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "render/fingerprint.h"
#include "render/instance_attributes.h"

namespace vt {

namespace {

// One program for every shape and for text, so the driver compiles and keeps one program instead
// of one per shape. Shapes come as instances of one quad (aVert.xy from 0 to 1 across iQuad), each
// with its kind, parameters, origin and colour, so that a run of shapes is one draw: a software
// driver keeps a copy of the whole draw state (tens of KiB) for every draw whose uniforms change,
// and one draw per shape cost megabytes a frame on a busy screen. A text run (uText 1) is its
// glyphs' corners (aVert.xy from the text's top left, aVert.zw in the atlas), placed by uPlace
// (origin, scale) and tinted by uColor.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec4 aVert;
layout(location = 1) in float iShape;
layout(location = 2) in vec4 iP;       // the shape's parameters (below)
layout(location = 3) in vec4 iQuad;    // min.xy, max.xy in pixels
layout(location = 4) in vec2 iOrigin;  // the shape's own origin, in pixels
layout(location = 5) in vec4 iColor;
uniform vec2 uScreen;
uniform mediump int uText;
uniform vec3 uPlace;   // text: origin.xy, scale
uniform vec4 uColor;   // text's colour
out vec2 vPixel;       // from the shape's origin
out vec2 vUv;
flat out mediump int vShape;
flat out vec4 vP;
flat out vec4 vColor;
void main() {
    vec2 pixel;
    if (uText == 1) {
        pixel = uPlace.xy + aVert.xy * uPlace.z;
        vUv = aVert.zw;
        vPixel = vec2(0.0);
        vShape = 5;
        vP = vec4(0.0);
        vColor = uColor;
    } else {
        pixel = mix(iQuad.xy, iQuad.zw, aVert.xy);
        vPixel = pixel - iOrigin;
        vUv = vec2(0.0);
        vShape = int(iShape);
        vP = iP;
        vColor = iColor;
    }
    vec2 ndc = pixel / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Each shape computes a signed distance in pixels (negative inside) and turns it into coverage
// over a pixel; what is the same for every pixel of a shape is worked out once, on the CPU and
// handed on in vP:
//   0 rounded rectangle, origin at the centre: vP.xy half the size less the radius, vP.z the radius;
//   1 segment, origin at one end: vP.xy the other end, vP.z 1 / its length squared, vP.w half the width;
//   2 ring, origin at the centre: vP.z the radius, vP.w half the width;
//   3 half ring: as 2, kept where the pixel lies towards vP.xy (a unit direction);
//   4 triangle, origin at the first corner: vP.xy and vP.zw the other two.
// Text (5) takes its coverage from the atlas.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vPixel;
in vec2 vUv;
flat in mediump int vShape;
flat in vec4 vP;
flat in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    float cover;
    if (vShape == 5) {
        cover = texture(uTex, vUv).r;
    } else {
        float d;
        if (vShape == 0) {
            vec2 q = abs(vPixel) - vP.xy;
            d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vP.z;
        } else if (vShape == 1) {
            float h = clamp(dot(vPixel, vP.xy) * vP.z, 0.0, 1.0);
            d = length(vPixel - vP.xy * h) - vP.w;
        } else if (vShape != 4) {
            d = abs(length(vPixel) - vP.z) - vP.w;
            if (vShape == 3) d = max(d, -dot(vPixel, vP.xy));
        } else {
            vec2 b = vP.xy, c = vP.zw;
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
    fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

}  // namespace

OverlayRenderer::~OverlayRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (textVbo_) glDeleteBuffers(1, &textVbo_);
    if (textVao_) glDeleteVertexArrays(1, &textVao_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (standIn_) glDeleteTextures(1, &standIn_);
}

void OverlayRenderer::startCompiling() { GlProgram::prepare(kVertex, kFragment); }

bool OverlayRenderer::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    screenLoc_ = program_.uniform("uScreen");
    textLoc_ = program_.uniform("uText");
    placeLoc_ = program_.uniform("uPlace");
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
    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    setInstanceAttributes({{1, 1, offsetof(ShapeInstance, shape)}, {2, 4, offsetof(ShapeInstance, param)},
                           {3, 4, offsetof(ShapeInstance, quad)}, {4, 2, offsetof(ShapeInstance, origin)},
                           {5, 4, offsetof(ShapeInstance, color)}},
                          sizeof(ShapeInstance));

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glGenBuffers(1, &textVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // A software driver compiles the program once for each kind of texture bound to its sampler,
    // whether a draw reads it or not: shapes drawn before the first text would get a compile of
    // their own (with nothing bound), used only until an atlas is bound and stays bound. A blank
    // texture of the atlases' kind (one channel, sizes a power of two, the same filtering) is bound
    // from the start instead, so that every draw of the overlay uses the one compile.
    const uint8_t blank = 0;
    glGenTextures(1, &standIn_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, standIn_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

void OverlayRenderer::begin(Vec2 screen) {
    screen_ = screen;
    shapes_.clear();
    owner_ = 0;
    ownerShapes_ = 0;
}

void OverlayRenderer::add(Shape shape) {
    // What the shape is (its owner and its place among the owner's shapes) and everything that
    // decides its pixels.
    Fingerprint key;
    key.value(owner_).value(ownerShapes_++).value(shape.mode).value(shape.param).value(shape.quad);
    key.value(shape.origin).value(shape.color).value(shape.texture).value(shape.pixels);
    if (shape.vertices) key.bytes(shape.vertices->data(), shape.vertices->size() * sizeof(float));
    shape.key = key.result();
    shapes_.push_back(shape);
}

void OverlayRenderer::addItems(FrameItems& items) const {
    for (const Shape& s : shapes_) items.items.push_back({s.key, s.pixels});
}

void OverlayRenderer::drawShapes() {
    if (instances_.empty()) return;
    if (text_ != 0) {
        glUniform1i(textLoc_, 0);
        text_ = 0;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(ShapeInstance)), instances_.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances_.size()));
    instances_.clear();
}

void OverlayRenderer::quad(Mode mode, Vec4 param, Vec2 min, Vec2 max, Vec2 origin, Color color) {
    // One pixel of margin so the smoothed edge is not cut off.
    const Vec4 drawn(min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f);
    add({mode, param, drawn, origin, color, 0, nullptr, 0, pixelsAround(drawn.x, drawn.y, drawn.z, drawn.w)});
}

void OverlayRenderer::render(const PixelBox* area) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glBindVertexArray(vao_);
    glUniform2f(screenLoc_, screen_.x, screen_.y);
    text_ = -1;
    instances_.clear();
    // Shapes in a row go in one draw; a text run between them ends it, so the order (what is
    // drawn over what) stays that of the shapes' list.
    for (const Shape& s : shapes_) {
        if (area && !s.pixels.overlaps(*area)) continue;
        if (s.mode != kText) {
            instances_.push_back({static_cast<float>(s.mode),
                                  {s.param.x, s.param.y, s.param.z, s.param.w},
                                  {s.quad.x, s.quad.y, s.quad.z, s.quad.w},
                                  {s.origin.x, s.origin.y},
                                  {s.color.r, s.color.g, s.color.b, s.color.a}});
            continue;
        }
        drawShapes();
        if (text_ != 1) {
            glUniform1i(textLoc_, 1);
            text_ = 1;
        }
        glUniform4fv(colorLoc_, 1, glm::value_ptr(s.color));
        glUniform3f(placeLoc_, s.param.x, s.param.y, s.param.z);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glBindVertexArray(textVao_);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices->size() * sizeof(float)), s.vertices->data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices->size() / 4));
    }
    drawShapes();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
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
    // The glyphs' corners, placed as the vertex stage places them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t k = 0; k + 1 < vertices.size(); k += 4) {
        const float x = origin.x + vertices[k] * scale, y = origin.y + vertices[k + 1] * scale;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    add({kText, Vec4(origin.x, origin.y, scale, 0.0f), Vec4(0.0f), Vec2(0.0f), color, tex, &vertices, 0,
         pixelsAround(x0, y0, x1, y1)});
}

}  // namespace vt
