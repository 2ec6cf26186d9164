#pragma once
// Vector types of the scene framework. World axes: y up; units are world units, times seconds.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation about the world y axis by a number of degrees.
inline Quat yawDegrees(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

}  // namespace vt
