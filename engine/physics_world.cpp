#include "engine/physics_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/scene.h"

namespace vt {

// ---- volumes and bodies ---------------------------------------------------------------------

BoxVolume::~BoxVolume() {
    if (world_) world_->removeVolume(*this);
}

void BoxVolume::created() { object().scene().physics().addVolume(*this); }
void BoxVolume::freed() {
    if (world_) world_->removeVolume(*this);
}

WorldBox BoxVolume::worldBox() const {
    Mat4 m = object().localToWorld();
    Vec3 c = Vec3(m * Vec4(centre, 1.0f));
    Vec3 half = size * 0.5f;
    Vec3 extent;
    // The box that encloses the transformed one; exact for quarter turns.
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m[0][i]) * half.x + std::fabs(m[1][i]) * half.y + std::fabs(m[2][i]) * half.z;
    return {c - extent, c + extent};
}

Body::~Body() {
    if (world_) world_->removeBody(*this);
}

void Body::created() { object().scene().physics().addBody(*this); }
void Body::freed() {
    if (world_) world_->removeBody(*this);
}

bool boxesOverlap(const WorldBox& a, const WorldBox& b) {
    for (int i = 0; i < 3; ++i)
        if (!(a.min[i] < b.max[i] - kTouchEpsilon && b.min[i] < a.max[i] - kTouchEpsilon)) return false;
    return true;
}

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::~PhysicsWorld() {
    for (BoxVolume* v : volumes_) v->world_ = nullptr;
    for (Body* b : bodies_) b->world_ = nullptr;
}

void PhysicsWorld::addVolume(BoxVolume& v) {
    if (v.world_) return;
    v.world_ = this;
    volumes_.push_back(&v);
}

void PhysicsWorld::removeVolume(BoxVolume& v) {
    std::erase(volumes_, &v);
    v.world_ = nullptr;
}

void PhysicsWorld::addBody(Body& b) {
    if (b.world_) return;
    b.world_ = this;
    bodies_.push_back(&b);
}

void PhysicsWorld::removeBody(Body& b) {
    std::erase(bodies_, &b);
    b.world_ = nullptr;
}

namespace {

SceneObject* bodyObjectOf(SceneObject& obj, const std::unordered_set<const SceneObject*>& withBody) {
    for (SceneObject* o = &obj; o; o = o->parent())
        if (withBody.count(o)) return o;
    return nullptr;
}

bool isWithin(const SceneObject& obj, const SceneObject* root) {
    if (!root) return false;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void PhysicsWorld::collectEntries(std::vector<Entry>& out) const {
    bodyObjects_.clear();
    for (Body* b : bodies_)
        if (b->isLive()) bodyObjects_.insert(&b->object());
    out.clear();
    for (size_t k = 0; k < volumes_.size(); ++k) {
        BoxVolume* v = volumes_[k];
        if (!v->isLive()) continue;
        out.push_back({v, bodyObjectOf(v->object(), bodyObjects_), v->worldBox(), k});
    }
}

std::vector<std::pair<size_t, size_t>> PhysicsWorld::findPairs() const {
    collectEntries(entries_);
    std::vector<Entry>& e = entries_;
    std::vector<std::pair<size_t, size_t>> found;
    if (e.size() < 2) return found;

    // Sort and sweep along the axis on which the boxes spread the most, so that few boxes share
    // an interval on it and the sweep stays close to linear.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Entry& x : e) {
        Vec3 c = (x.box.min + x.box.max) * 0.5f;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Vec3 spread = hi - lo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    std::sort(e.begin(), e.end(), [axis](const Entry& a, const Entry& b) { return a.box.min[axis] < b.box.min[axis]; });

    for (size_t i = 0; i < e.size(); ++i) {
        const float end = e[i].box.max[axis] - kTouchEpsilon;
        for (size_t j = i + 1; j < e.size() && e[j].box.min[axis] < end; ++j) {
            const Entry& a = e[i];
            const Entry& b = e[j];
            if (&a.volume->object() == &b.volume->object()) continue;
            if (a.bodyObject && a.bodyObject == b.bodyObject) continue;
            if (!boxesOverlap(a.box, b.box)) continue;
            found.emplace_back(i, j);
        }
    }
    // Report in registration order, whatever the sweep found first.
    for (auto& [i, j] : found)
        if (e[i].order > e[j].order) std::swap(i, j);
    std::sort(found.begin(), found.end(), [&e](const auto& p, const auto& q) {
        return e[p.first].order != e[q.first].order ? e[p.first].order < e[q.first].order
                                                    : e[p.second].order < e[q.second].order;
    });
    return found;
}

std::vector<std::pair<BoxVolume*, BoxVolume*>> PhysicsWorld::overlappingPairs() const {
    std::vector<std::pair<BoxVolume*, BoxVolume*>> pairs;
    for (auto& [i, j] : findPairs()) pairs.emplace_back(entries_[i].volume, entries_[j].volume);
    return pairs;
}

void PhysicsWorld::moveBodies() {
    std::vector<Body*> bodies = bodies_;
    const float dt = static_cast<float>(kStep);
    for (Body* b : bodies) {
        if (!b->isLive() || b->kinematic) continue;
        if (b->useGravity) b->velocity += gravity * dt;
        SceneObject& o = b->object();
        o.setWorldPosition(o.worldPosition() + b->velocity * dt);
    }
}

void PhysicsWorld::deliver(Scene& scene, BoxVolume& volume, SceneObject* bodyObject, BoxVolume& other) {
    // An earlier report of this step may have destroyed or disabled either side.
    if (!volume.isLive() || !other.isLive()) return;
    Overlap ov{&volume, &other};
    SceneObject* receivers[2] = {&volume.object(), bodyObject != &volume.object() ? bodyObject : nullptr};
    for (SceneObject* r : receivers) {
        if (!r || r->destroyed()) continue;
        for (Behaviour* b : r->getAll<Behaviour>()) {
            if (!b->isLive()) continue;
            try {
                b->onOverlap(ov);
            } catch (const std::exception& ex) {
                scene.log().error("overlap of " + r->name() + " failed: " + ex.what());
            } catch (...) {
                scene.log().error("overlap of " + r->name() + " failed: unknown exception");
            }
        }
    }
}

void PhysicsWorld::step(Scene& scene) {
    moveBodies();
    struct Side {
        BoxVolume* volume;
        SceneObject* bodyObject;
    };
    std::vector<std::pair<Side, Side>> pairs;
    for (auto& [i, j] : findPairs()) {
        const Entry& a = entries_[i];
        const Entry& b = entries_[j];
        pairs.push_back({{a.volume, a.bodyObject}, {b.volume, b.bodyObject}});
    }
    for (auto& [a, b] : pairs) {
        deliver(scene, *a.volume, a.bodyObject, *b.volume);
        deliver(scene, *b.volume, b.bodyObject, *a.volume);
    }
}

void PhysicsWorld::advance(Scene& scene, double frameTime) {
    if (!std::isfinite(frameTime) || frameTime < 0) frameTime = 0;
    // After a long stall, catch up a quarter of a second at most rather than step for ever.
    accumulator_ = std::min(accumulator_ + frameTime, 0.25);
    while (accumulator_ + 1e-9 >= kStep) {
        accumulator_ -= kStep;
        step(scene);
    }
}

// ---- rays -----------------------------------------------------------------------------------

SceneObject* PhysicsWorld::pick(Scene& scene, Vec2 pixel) const {
    const Camera* cam = scene.mainCamera();
    if (!cam) return nullptr;
    Vec3 origin, dir;
    cam->screenRay(pixel, scene.screenSize(), origin, dir);
    SceneObject* best = nullptr;
    float bestT = std::numeric_limits<float>::infinity();
    for (BoxVolume* v : volumes_) {
        if (!v->pickable || !v->isLive()) continue;
        WorldBox box = v->worldBox();
        float t0 = cam->nearPlane, t1 = cam->farPlane;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            if (std::fabs(dir[i]) < 1e-12f) {
                hit = origin[i] >= box.min[i] && origin[i] <= box.max[i];
                continue;
            }
            float a = (box.min[i] - origin[i]) / dir[i];
            float b = (box.max[i] - origin[i]) / dir[i];
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
            hit = t0 <= t1;
        }
        if (hit && t0 < bestT) {
            bestT = t0;
            best = &v->object();
        }
    }
    return best;
}

std::optional<RayHit> PhysicsWorld::raycastDown(Vec3 origin, float maxDistance, const SceneObject* ignore) const {
    std::optional<RayHit> best;
    for (BoxVolume* v : volumes_) {
        if (!v->isLive() || isWithin(v->object(), ignore)) continue;
        WorldBox box = v->worldBox();
        if (origin.x < box.min.x || origin.x > box.max.x || origin.z < box.min.z || origin.z > box.max.z) continue;
        if (box.min.y > origin.y) continue;  // above the origin
        float d = std::max(0.0f, origin.y - box.max.y);
        if (d > maxDistance) continue;
        if (!best || d < best->distance) best = RayHit{v, d};
    }
    return best;
}

}  // namespace vt
