#pragma once
// Vertex attributes read once per instance: the float fields of a struct in an instance buffer.
#include <cstddef>
#include <initializer_list>

#include <GLES3/gl3.h>

namespace vt {

struct InstanceAttribute {
    GLuint location;
    GLint count;    // floats
    size_t offset;  // of the field in the instance's struct
};

// Points each attribute of the bound vertex array at its field of the instances in the buffer bound
// to GL_ARRAY_BUFFER (stride: the struct's size), advancing once per instance.
inline void setInstanceAttributes(std::initializer_list<InstanceAttribute> attributes, GLsizei stride) {
    for (const InstanceAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
        glVertexAttribDivisor(a.location, 1);
    }
}

}  // namespace vt
