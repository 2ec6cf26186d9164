/*
 * Draws each live BoxShape as one unit cube, stretched and placed by its model matrix and shaded
 * by two lights, an ambient term and its height. init() has to succeed before draw(), and both,
 * like the destructor, need the GL context current. draw() clears the picture, sets what all boxes
 * share once, then sends each box's matrices and colour with a draw call of its own.
 */
#include "desktop/box_renderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera.h"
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
void main() {
    vNormal = uNormal * aNormal;
    vWorldY = dot(uModelRowY, vec4(aPos, 1.0));
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// A key light from above and in front, a dimmer fill from the other side and a sky/ground
// ambient: every face of a box gets its own shade, so the shapes read clearly from any angle.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in float vWorldY;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec2 uShade;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float key = max(dot(n, uLight), 0.0);
    float fill = max(dot(n, normalize(vec3(-uLight.x, 0.3, -uLight.z))), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float light = 0.38 + 0.12 * sky + 0.55 * key + 0.12 * fill;
    // Deeper is darker, so a hole reads as a hole even when looked at from straight above.
    if (uShade.y > uShade.x)
        light *= mix(0.55, 1.0, clamp((vWorldY - uShade.x) / (uShade.y - uShade.x), 0.0, 1.0));
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

// Unit cube centred on the origin, six faces of two triangles, normals per face.
void appendFace(std::vector<float>& out, Vec3 n, Vec3 u, Vec3 v) {
    // u x v must equal n, as it does for the six calls in cubeVertices(). The corners then run
    // counter-clockwise seen from outside, which back face culling relies on; with u and v swapped
    // the face would vanish.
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

    std::vector<float> verts = cubeVertices();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex is six floats, 24 bytes: the position at byte 0 and the normal at byte 12, in the
    // order appendFace() writes them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void BoxRenderer::draw(const Scene& scene, Vec2 screen) {
    const Camera* cam = scene.mainCamera();
    Color bg = cam ? cam->background : Color(0.1f, 0.1f, 0.15f, 1.0f);
    // The clear comes before the camera check, so a scene without a camera still gets an even
    // background rather than leftovers.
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
    // Sent at unit length because the shader uses it in a dot product without normalising it.
    glUniform3fv(lightLoc_, 1, glm::value_ptr(glm::normalize(Vec3(0.45f, 0.8f, 0.35f))));
    // With a floor of -1 and a ceiling of 0, a point at height -0.5 is halfway and keeps 0.775 of
    // its light; at the floor or below it keeps 0.55. A ceiling not above the floor turns this
    // off.
    glUniform2f(shadeLoc_, cam->shadeFloor, cam->shadeCeiling);

    Mat4 viewProj = cam->projection(screen) * cam->view();
    for (BoxShape* box : scene.componentsOf<BoxShape>()) {
        if (!box->isLive()) continue;
        // Read from the right: the cube is scaled, then moved to the centre, then placed with its
        // object, so the size does not stretch the centre. With size 2 and centre 1, the face at
        // 0.5 lands at 2 in the object's space.
        Mat4 model = box->object().localToWorld() * glm::translate(Mat4(1.0f), box->centre) *
                     glm::scale(Mat4(1.0f), box->size);
        // A flattened axis would make the normal matrix singular; such a box is invisible anyway.
        if (glm::abs(glm::determinant(Mat4(model))) < 1e-12f) continue;
        // Mirrored boxes (negative scale) turn their faces inside out.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
        Mat4 mvp = viewProj * model;
        // The inverse transpose keeps normals perpendicular to their faces when a box is scaled
        // unevenly; the shader restores their length.
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(colorLoc_, 1, glm::value_ptr(box->color));
        // glm indexes a matrix by column first, so element 1 of each column makes up the row that
        // yields world height.
        Vec4 rowY(model[0][1], model[1][1], model[2][1], model[3][1]);
        glUniform4fv(rowYLoc_, 1, glm::value_ptr(rowY));
        glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    // The last box may have been a mirrored one, so the winding goes back to GL's default for
    // whatever draws next.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace vt
