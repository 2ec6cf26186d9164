#pragma once
// Fields that the renderer draws (a box's colour, a label's text, a widget's place...) are public
// and written all over the game. Each is a Drawn<T>: it reads like the plain value (a const
// reference to it, its members such as .x or .a, every function that takes the value), and every
// change of its value moves the thread's appearance stamp on. The window compares that stamp, the
// scene's transform and liveness stamps, the screen and the camera with those of the last drawn
// frame, and draws again only when one of them moved, without looking at any object.
//
// Writing the same value again moves nothing. An edit in place (a member of a colour, a mark added
// to a list) goes through edit() or the list's own marking members, which count as a change. The
// stamp is kept per thread, not per scene: a field cannot reach its scene, and a change in a scene
// that is not shown only costs one redraw more than needed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace vt {

namespace drawn_detail {
inline thread_local uint64_t appearance = 0;
}  // namespace drawn_detail

// Moves on whenever a drawn field on this thread changes value.
inline uint64_t appearanceStamp() { return drawn_detail::appearance; }
inline void markAppearanceChanged() { ++drawn_detail::appearance; }

// Numbers, flags and enums.
template <class T>
class Drawn {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);

public:
    Drawn() = default;
    Drawn(T v) : v_(v) {}  // NOLINT(google-explicit-constructor): reads and writes like the plain value
    Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& o) { return *this = o.v_; }
    Drawn& operator=(T v) {
        if (!(v_ == v)) {
            v_ = v;
            markAppearanceChanged();
        }
        return *this;
    }
    operator T() const { return v_; }  // NOLINT(google-explicit-constructor)
    T get() const { return v_; }

    Drawn& operator+=(T d) { return *this = static_cast<T>(v_ + d); }
    Drawn& operator-=(T d) { return *this = static_cast<T>(v_ - d); }
    Drawn& operator*=(T d) { return *this = static_cast<T>(v_ * d); }

private:
    T v_{};
};

// The parts shared by the wrappers of class types, which are the value itself (so that templates
// over it, such as the vector operators or std::string's, take it as it is) with every member that
// could change it in place hidden behind one that marks the change. Each wrapper names its value
// type Value. (Members of a shared base class would be ambiguous with the value's own.)
#define VT_DRAWN_VALUE_MEMBERS                                                              \
    Drawn(const Drawn& o) : Value(static_cast<const Value&>(o)) {}                          \
    Drawn& operator=(const Drawn& o) { return *this = static_cast<const Value&>(o); }       \
    Drawn& operator=(const Value& v) {                                                      \
        if (!(get() == v)) {                                                                \
            Value::operator=(v);                                                            \
            markAppearanceChanged();                                                        \
        }                                                                                   \
        return *this;                                                                       \
    }                                                                                       \
    const Value& get() const { return *this; }                                              \
    /* A plain pointer to the value would change it unseen: point at the field itself */    \
    /* (std::addressof) and change it through its marking members. */                       \
    const Value* operator&() const { return this; }                                         \
    Drawn* operator&() = delete;                                                            \
    /* In-place changes: counted as a change whether or not the value moves. */             \
    Value& edit() {                                                                         \
        markAppearanceChanged();                                                            \
        return *this;                                                                       \
    }

// Places, sizes and colours: the glm vectors. Their components read as before (offset.x,
// color.a); a write goes through edit() (color.edit().a = 0.5f) or a whole new value.
template <>
class Drawn<Vec2> : public Vec2 {
public:
    using Value = Vec2;
    Drawn() : Vec2(0.0f) {}
    Drawn(const Vec2& v) : Vec2(v) {}  // NOLINT(google-explicit-constructor)
    VT_DRAWN_VALUE_MEMBERS
    Drawn& operator+=(const Vec2& d) { return *this = get() + d; }
    Drawn& operator-=(const Vec2& d) { return *this = get() - d; }
    Drawn& operator*=(float d) { return *this = get() * d; }
    Drawn& operator/=(float d) { return *this = get() / d; }
    const float& operator[](int i) const { return Vec2::operator[](i); }
    void operator++() = delete;
    void operator--() = delete;
    const float& x = Vec2::x;
    const float& y = Vec2::y;
    const float& r = Vec2::x;
    const float& g = Vec2::y;
};

template <>
class Drawn<Vec3> : public Vec3 {
public:
    using Value = Vec3;
    Drawn() : Vec3(0.0f) {}
    Drawn(const Vec3& v) : Vec3(v) {}  // NOLINT(google-explicit-constructor)
    VT_DRAWN_VALUE_MEMBERS
    Drawn& operator+=(const Vec3& d) { return *this = get() + d; }
    Drawn& operator-=(const Vec3& d) { return *this = get() - d; }
    Drawn& operator*=(float d) { return *this = get() * d; }
    Drawn& operator/=(float d) { return *this = get() / d; }
    const float& operator[](int i) const { return Vec3::operator[](i); }
    void operator++() = delete;
    void operator--() = delete;
    const float& x = Vec3::x;
    const float& y = Vec3::y;
    const float& z = Vec3::z;
    const float& r = Vec3::x;
    const float& g = Vec3::y;
    const float& b = Vec3::z;
};

template <>
class Drawn<Vec4> : public Vec4 {
public:
    using Value = Vec4;
    Drawn() : Vec4(0.0f) {}
    Drawn(const Vec4& v) : Vec4(v) {}  // NOLINT(google-explicit-constructor)
    VT_DRAWN_VALUE_MEMBERS
    Drawn& operator*=(float d) { return *this = get() * d; }
    Drawn& operator/=(float d) { return *this = get() / d; }
    const float& operator[](int i) const { return Vec4::operator[](i); }
    void operator++() = delete;
    void operator--() = delete;
    const float& x = Vec4::x;
    const float& y = Vec4::y;
    const float& z = Vec4::z;
    const float& w = Vec4::w;
    const float& r = Vec4::x;
    const float& g = Vec4::y;
    const float& b = Vec4::z;
    const float& a = Vec4::w;
};

// Texts. Reading members are those of std::string; the changing ones mark.
template <>
class Drawn<std::string> : public std::string {
public:
    using Value = std::string;
    Drawn() = default;
    Drawn(const std::string& v) : std::string(v) {}  // NOLINT(google-explicit-constructor)
    Drawn(const char* v) : std::string(v) {}         // NOLINT(google-explicit-constructor)
    VT_DRAWN_VALUE_MEMBERS
    Drawn& operator=(const char* s) { return *this = std::string(s); }
    Drawn& operator+=(const std::string& s) {
        edit() += s;
        return *this;
    }
    void clear() { *this = std::string(); }
    const char& operator[](size_t i) const { return std::string::operator[](i); }
    const char* data() const { return std::string::data(); }
    const_iterator begin() const { return std::string::begin(); }
    const_iterator end() const { return std::string::end(); }
    // Hidden: members that would change the text without marking it.
    void append() = delete;
    void assign() = delete;
    void insert() = delete;
    void erase() = delete;
    void replace() = delete;
    void resize() = delete;
    void push_back() = delete;
    void pop_back() = delete;
    void swap() = delete;
    void at() = delete;
    void front() = delete;
    void back() = delete;
    void rbegin() = delete;
    void rend() = delete;
};

// Lists (the ground marks). Reading as a const vector; adding and clearing mark.
template <class E>
class Drawn<std::vector<E>> : public std::vector<E> {
    using Base = std::vector<E>;

public:
    using Value = Base;
    Drawn() = default;
    Drawn(const Base& v) : Base(v) {}  // NOLINT(google-explicit-constructor)
    VT_DRAWN_VALUE_MEMBERS
    void push_back(const E& e) { edit().push_back(e); }
    template <class... A>
    E& emplace_back(A&&... a) {
        return edit().emplace_back(std::forward<A>(a)...);
    }
    void clear() {
        if (!Base::empty()) edit().clear();
    }
    typename Base::const_iterator begin() const { return Base::begin(); }
    typename Base::const_iterator end() const { return Base::end(); }
    const E& operator[](size_t i) const { return Base::operator[](i); }
    const E& front() const { return Base::front(); }
    const E& back() const { return Base::back(); }
    const E* data() const { return Base::data(); }
    // Hidden: members that would change the list without marking it.
    void assign() = delete;
    void insert() = delete;
    void erase() = delete;
    void resize() = delete;
    void pop_back() = delete;
    void swap() = delete;
    void at() = delete;
    void rbegin() = delete;
    void rend() = delete;
};

#undef VT_DRAWN_VALUE_MEMBERS

}  // namespace vt

// glm's functions of a single type would take a drawn vector for that type, not for a vector.
namespace glm {
template <length_t L>
float length(const vt::Drawn<vec<L, float, defaultp>>& v) {
    return length(static_cast<const vec<L, float, defaultp>&>(v));
}
template <length_t L>
const float* value_ptr(const vt::Drawn<vec<L, float, defaultp>>& v) {
    return &static_cast<const vec<L, float, defaultp>&>(v).x;
}
}  // namespace glm
