/*
 * Moves bodies in fixed steps, pushes them out of solid volumes, reports overlapping boxes to
 * behaviours and answers ray and box queries. Volumes and bodies register themselves and keep a
 * pointer back to their world. advance() turns frame time into calls of step(), which moves
 * bodies, finds pairs and then delivers the reports. The pair search works on entries_, a cached
 * list of live volumes, and splits it into a static set, whose grid and pairs are kept between
 * steps, and the moving rest. Queries share the lazily refreshed boxes, so they also see changes
 * made between steps.
 */
#include "engine/physics_world.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace vt {

// ---- volumes and bodies ---------------------------------------------------------------------

BoxVolume::~BoxVolume() {
    // world_ is already null when freed() ran first or the world was destroyed first, so the
    // volume is unregistered once at most.
    if (world_) world_->removeVolume(*this);
}

void BoxVolume::created() { object().scene().physics().addVolume(*this); }
void BoxVolume::freed() {
    if (world_) world_->removeVolume(*this);
}

// Per level the order is scale, rotation, translation, as in a transform matrix. A negative scale
// mirrors the centre but leaves the half extents positive, so min never ends up above max.
WorldBox BoxVolume::worldBox() const {
    // Up the chain one object at a time instead of through 4 x 4 matrices: most objects are not
    // turned, and this runs for every volume in every step.
    Vec3 c = centre;
    Vec3 half = glm::abs(size) * 0.5f;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        Vec3 s = o->localScale();
        c *= s;
        half *= glm::abs(s);
        Quat r = o->localRotation();
        if (r != identityRotation()) {
            glm::mat3 m = glm::mat3_cast(r);
            c = m * c;
            // The box that encloses the turned one; exact for quarter turns.
            Vec3 h;
            // The absolute matrix entries say how much of each old half extent reaches a new axis.
            // Half extents (1, 0.5, 2) under a yaw of 90 degrees become (2, 0.5, 1).
            for (int i = 0; i < 3; ++i)
                h[i] = std::fabs(m[0][i]) * half.x + std::fabs(m[1][i]) * half.y + std::fabs(m[2][i]) * half.z;
            // Assigned only after the loop, because each component of h needs all three old
            // values.
            half = h;
        }
        c += o->localPosition();
    }
    return {c - half, c + half};
}

Body::~Body() {
    if (world_) world_->removeBody(*this);
}

void Body::created() { object().scene().physics().addBody(*this); }
void Body::freed() {
    if (world_) world_->removeBody(*this);
}

// Boxes must overlap by more than kTouchEpsilon on all three axes. Spans 0..1 and 1..2 only touch:
// 1 < 1 - kTouchEpsilon fails. The negated test also turns a NaN coordinate into no overlap.
bool boxesOverlap(const WorldBox& a, const WorldBox& b) {
    for (int i = 0; i < 3; ++i)
        if (!(a.min[i] < b.max[i] - kTouchEpsilon && b.min[i] < a.max[i] - kTouchEpsilon)) return false;
    return true;
}

// ---- the world ------------------------------------------------------------------------------

PhysicsWorld::~PhysicsWorld() {
    // Volumes and bodies may outlive the world; without this their destructors would call into a
    // destroyed one.
    for (BoxVolume* v : volumes_) v->world_ = nullptr;
    for (Body* b : bodies_) b->world_ = nullptr;
}

// A volume that already has a world is left alone, so it cannot be listed twice. The position in
// volumes_ is the registration order in which pairs are reported later.
void PhysicsWorld::addVolume(BoxVolume& v) {
    if (v.world_) return;
    v.world_ = this;
    volumes_.push_back(&v);
    // Keeps settled() false until a step has taken the newcomer into account.
    joinedSinceStep_ = true;
    entriesValid_ = false;
}

// entries_ holds plain pointers to volumes, so it must be collected again before its next use.
// Erasing keeps the others in their registration order.
void PhysicsWorld::removeVolume(BoxVolume& v) {
    std::erase(volumes_, &v);
    v.world_ = nullptr;
    entriesValid_ = false;
}

void PhysicsWorld::addBody(Body& b) {
    if (b.world_) return;
    b.world_ = this;
    bodies_.push_back(&b);
    joinedSinceStep_ = true;
    // The volumes are the same, but which body they belong to may change, and entries_ caches
    // that.
    entriesValid_ = false;
}

void PhysicsWorld::removeBody(Body& b) {
    std::erase(bodies_, &b);
    b.world_ = nullptr;
    entriesValid_ = false;
}

namespace {

// The nearest object with a body wins, starting with the volume's own. withBody must be sorted by
// address for the binary search. Null means the volume belongs to no body.
SceneObject* bodyObjectOf(SceneObject& obj, const std::vector<const SceneObject*>& withBody) {
    for (SceneObject* o = &obj; o; o = o->parent())
        if (std::binary_search(withBody.begin(), withBody.end(), o)) return o;
    return nullptr;
}

// A null root contains nothing, so queries called without an object to ignore skip no volume here.
bool isWithin(const SceneObject& obj, const SceneObject* root) {
    if (!root) return false;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool hasTagUpTheChain(const SceneObject& obj, std::string_view tag) {
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (o->tag() == tag) return true;
    return false;
}

}  // namespace

// Brings the cached box up to date and records when it last changed. Code that reads box_ calls
// this first.
void PhysicsWorld::refreshBox(BoxVolume& v) const {
    const SceneObject& o = v.object();
    // centre and size are compared by value, since assigning to them does not go through the
    // object's transform.
    if (v.boxKnown_ && o.movedAt() <= v.boxStamp_ && v.centre == v.boxCentre_ && v.size == v.boxSize_) return;
    WorldBox b = v.worldBox();
    Scene& scene = o.scene();
    // Only a box that really differs counts as movement. An object moved and put back between two
    // refreshes still counts as resting, while a volume seen for the first time counts as moved.
    if (!v.boxKnown_ || b.min != v.box_.min || b.max != v.box_.max) {
        v.movedStep_ = stepIndex_;
        // A stamp of its own: a static set built before this moment no longer holds.
        v.changedStamp_ = scene.nextTransformStamp();
    }
    v.box_ = b;
    v.boxCentre_ = v.centre;
    v.boxSize_ = v.size;
    v.boxStamp_ = scene.transformStamp();
    v.boxKnown_ = true;
}

// Bodies that are not live are left out, so a volume below one falls to the next live body up the
// chain, or to none.
void PhysicsWorld::collectEntries(std::vector<Entry>& out) const {
    bodyObjects_.clear();
    for (Body* b : bodies_)
        if (b->isLive()) bodyObjects_.push_back(&b->object());
    std::sort(bodyObjects_.begin(), bodyObjects_.end());
    out.clear();
    for (size_t k = 0; k < volumes_.size(); ++k) {
        BoxVolume* v = volumes_[k];
        if (!v->isLive()) continue;
        refreshBox(*v);
        out.push_back({v, bodyObjectOf(v->object(), bodyObjects_), v->box_, k});
    }
}

// Membership and body ownership are collected again only after a registration change or a new
// liveness stamp; otherwise just the boxes are refreshed.
void PhysicsWorld::refreshEntries() const {
    const uint64_t liveness = volumes_.empty() ? 0 : volumes_.front()->object().scene().livenessStamp();
    if (!entriesValid_ || liveness != entriesLiveness_) {
        collectEntries(entries_);
        entriesValid_ = true;
        entriesLiveness_ = liveness;
        // The static set stores indices into entries_, which mean nothing once the list has been
        // collected anew.
        staticValid_ = false;
        return;
    }
    for (Entry& e : entries_) {
        refreshBox(*e.volume);
        e.box = e.volume->box_;
    }
}

// Volumes of one object or of one body never pair. The null check matters: two volumes without a
// body have equal null pointers, yet they may still pair.
bool PhysicsWorld::mayPair(const Entry& a, const Entry& b) {
    if (&a.volume->object() == &b.volume->object()) return false;
    if (a.bodyObject && a.bodyObject == b.bodyObject) return false;
    return boxesOverlap(a.box, b.box);
}

namespace {

constexpr float kMaxCellsPerBox = 64;
constexpr float kMaxIndex = 1e9f;  // beyond this, cell indices stop fitting in 32 bits

// Floor rather than a plain cast, which would round towards zero: -0.375 belongs to cell -1, not
// to cell 0.
int32_t cellIndex(float v, float inv) { return static_cast<int32_t>(std::floor(v * inv)); }
// Casting to unsigned 32 bits first keeps a negative iz from spilling its sign into the upper
// half: (1, -1) gives 0x00000001FFFFFFFF.
uint64_t cellKey(int32_t ix, int32_t iz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ix)) << 32) | static_cast<uint32_t>(iz);
}
// buckets must be a power of two for the mask to work. Different cells can land in one bucket, so
// callers compare the full key as well.
size_t bucketOf(uint64_t key, size_t buckets) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (buckets - 1);
}
// The cells a box covers, or false when they are too many (or too far out) for a grid.
bool cellSpan(const WorldBox& b, float inv, float& x0, float& x1, float& z0, float& z1) {
    // The span stays in floats until it is known to fit, as converting an out-of-range float to an
    // integer is undefined. NaN fails the range test and so counts as too big.
    x0 = std::floor(b.min.x * inv), x1 = std::floor(b.max.x * inv);
    z0 = std::floor(b.min.z * inv), z1 = std::floor(b.max.z * inv);
    bool inRange = std::fabs(x0) < kMaxIndex && std::fabs(x1) < kMaxIndex && std::fabs(z0) < kMaxIndex &&
                   std::fabs(z1) < kMaxIndex;
    // A span of 8 by 8 cells is just accepted; 9 by 8 makes 72 and is refused.
    return inRange && (x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCellsPerBox;
}

}  // namespace

// Files the boxes of subset under the x/z cells they cover; height is left to mayPair(). Boxes
// without a usable span go to g.big. isBig_ must already be as long as entries_, and only the
// flags of subset are written, so building the moving grid leaves the static flags intact.
void PhysicsWorld::buildGrid(const std::vector<uint32_t>& subset, Grid& g) const {
    const std::vector<Entry>& e = entries_;
    // Cells a few times the size of a typical box (the board and the table are flat).
    std::vector<float>& extents = scratch_;
    extents.clear();
    for (uint32_t i : subset) extents.push_back(std::max(e[i].box.max.x - e[i].box.min.x, e[i].box.max.z - e[i].box.min.z));
    float cell = 1.0f;
    if (!extents.empty()) {
        auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        std::nth_element(extents.begin(), mid, extents.end());
        // The median keeps a few huge boxes from setting the cell size: extents 1, 1, 2, 2, 30
        // give cells of 8. The lower bound avoids dividing by zero when the boxes have no width.
        cell = std::max(4.0f * *mid, 1e-3f);
    }
    g.inv = 1.0f / cell;
    g.cells.clear();
    g.big.clear();
    for (uint32_t i : subset) {
        float x0, x1, z0, z1;
        if (!cellSpan(e[i].box, g.inv, x0, x1, z0, z1)) {
            g.big.push_back(i);
            isBig_[i] = 1;
            continue;
        }
        isBig_[i] = 0;
        for (auto ix = static_cast<int32_t>(x0); ix <= static_cast<int32_t>(x1); ++ix)
            for (auto iz = static_cast<int32_t>(z0); iz <= static_cast<int32_t>(z1); ++iz)
                g.cells.push_back({cellKey(ix, iz), i});
    }
    size_t buckets = 16;
    while (buckets < g.cells.size() * 2) buckets *= 2;
    // A counting sort by bucket. Counts go one slot up, so the running sum turns counts 2, 0, 3
    // into starts 0, 2, 2, 5, and bucket k is the range from start k up to start k + 1.
    g.bucketStart.assign(buckets + 1, 0);
    for (const CellRef& c : g.cells) ++g.bucketStart[bucketOf(c.key, buckets) + 1];
    for (size_t k = 0; k < buckets; ++k) g.bucketStart[k + 1] += g.bucketStart[k];
    g.sorted.resize(g.cells.size());
    // A separate write position per bucket, because bucketStart itself must stay unchanged for the
    // lookups.
    g.fill.assign(g.bucketStart.begin(), g.bucketStart.end() - 1);
    for (const CellRef& c : g.cells) g.sorted[g.fill[bucketOf(c.key, buckets)]++] = c;
}

// Finds the pairs inside one subset, with g built from that same subset and isBig_ still holding
// its flags.
void PhysicsWorld::pairsWithin(const Grid& g, const std::vector<uint32_t>& subset,
                               std::vector<std::pair<size_t, size_t>>& out) const {
    const std::vector<Entry>& e = entries_;
    const size_t buckets = g.bucketStart.size() - 1;
    for (size_t k = 0; k < buckets; ++k)
        for (uint32_t p = g.bucketStart[k]; p < g.bucketStart[k + 1]; ++p)
            for (uint32_t q = p + 1; q < g.bucketStart[k + 1]; ++q) {
                if (g.sorted[p].key != g.sorted[q].key) continue;  // another cell in the same bucket
                const Entry& a = e[g.sorted[p].entry];
                const Entry& b = e[g.sorted[q].entry];
                if (!mayPair(a, b)) continue;
                // A pair sharing several cells is kept only in the first of them: the cell of the
                // corner where their overlap begins.
                uint64_t first = cellKey(cellIndex(std::max(a.box.min.x, b.box.min.x), g.inv),
                                         cellIndex(std::max(a.box.min.z, b.box.min.z), g.inv));
                // With cells of 8, boxes spanning x 0..10 and 6..12 share cells 0 and 1. Their
                // overlap begins at 6, so only cell 0 reports them. Both boxes cover that corner,
                // so the pair is not lost either.
                if (first == g.sorted[p].key) out.emplace_back(g.sorted[p].entry, g.sorted[q].entry);
            }
    // A big box against every other one of the subset, a pair of big boxes once.
    for (uint32_t i : g.big)
        for (uint32_t j : subset) {
            // Big boxes 3 and 7 are reported when i is 3 and skipped when i is 7. A small j is
            // accepted whatever its index, as it never takes the role of i.
            if (j == i || (isBig_[j] && j < i)) continue;
            if (mayPair(e[i], e[j])) out.emplace_back(i, j);
        }
}

// Tests one entry against a grid it is not part of; subset must be the list g was built from. The
// cell rule of pairsWithin() keeps a pair sharing several cells from being reported twice.
void PhysicsWorld::pairsAgainst(uint32_t m, const Grid& g, const std::vector<uint32_t>& subset,
                                std::vector<std::pair<size_t, size_t>>& out) const {
    const std::vector<Entry>& e = entries_;
    const Entry& a = e[m];
    for (uint32_t j : g.big)
        if (mayPair(a, e[j])) out.emplace_back(m, j);
    float x0, x1, z0, z1;
    if (!cellSpan(a.box, g.inv, x0, x1, z0, z1)) {
        // Too big for the grid's cells: against every one of its boxes (the big ones are done).
        for (uint32_t j : subset)
            if (!isBig_[j] && mayPair(a, e[j])) out.emplace_back(m, j);
        return;
    }
    const size_t buckets = g.bucketStart.size() - 1;
    for (auto ix = static_cast<int32_t>(x0); ix <= static_cast<int32_t>(x1); ++ix)
        for (auto iz = static_cast<int32_t>(z0); iz <= static_cast<int32_t>(z1); ++iz) {
            uint64_t key = cellKey(ix, iz);
            size_t k = bucketOf(key, buckets);
            for (uint32_t p = g.bucketStart[k]; p < g.bucketStart[k + 1]; ++p) {
                if (g.sorted[p].key != key) continue;
                const Entry& b = e[g.sorted[p].entry];
                if (!mayPair(a, b)) continue;
                uint64_t first = cellKey(cellIndex(std::max(a.box.min.x, b.box.min.x), g.inv),
                                         cellIndex(std::max(a.box.min.z, b.box.min.z), g.inv));
                if (first == key) out.emplace_back(m, g.sorted[p].entry);
            }
        }
}

// Needs refreshed, non-empty entries_. A volume whose box last changed in step 10 qualifies from
// step 10 + kRestSteps on.
void PhysicsWorld::buildStaticSet() const {
    const std::vector<Entry>& e = entries_;
    static_.clear();
    isStatic_.assign(e.size(), 0);
    for (uint32_t i = 0; i < e.size(); ++i)
        if (e[i].volume->movedStep_ + kRestSteps <= stepIndex_) {
            static_.push_back(i);
            isStatic_[i] = 1;
        }
    isBig_.assign(e.size(), 0);
    buildGrid(static_, staticGrid_);
    staticPairs_.clear();
    pairsWithin(staticGrid_, static_, staticPairs_);
    // Taken after the boxes were refreshed, so a later change gets a higher stamp and findPairs()
    // can tell that the set is stale.
    staticBuiltStamp_ = e.front().volume->object().scene().transformStamp();
    staticValid_ = true;
}

// Returns indices into entries_, valid only until that list is collected again. Three sources are
// joined: the stored static pairs, moving against static, and moving against moving.
std::vector<std::pair<size_t, size_t>> PhysicsWorld::findPairs() const {
    refreshEntries();
    const std::vector<Entry>& e = entries_;
    std::vector<std::pair<size_t, size_t>> found;
    // Besides saving work, this guarantees buildStaticSet() a first entry to take the scene from.
    if (e.size() < 2) return found;

    // The static set holds while none of it has moved since it was built, and is built again
    // when some moving volume has come to rest.
    bool rebuild = !staticValid_;
    // The loop must not run when the set is already invalid, since isStatic_ may then have a
    // different length from entries_.
    for (uint32_t i = 0; i < e.size() && !rebuild; ++i) {
        const BoxVolume& v = *e[i].volume;
        rebuild = isStatic_[i] ? v.changedStamp_ > staticBuiltStamp_ : v.movedStep_ + kRestSteps <= stepIndex_;
    }
    if (rebuild) buildStaticSet();
    moving_.clear();
    for (uint32_t i = 0; i < e.size(); ++i)
        if (!isStatic_[i]) moving_.push_back(i);

    found = staticPairs_;
    for (uint32_t m : moving_) pairsAgainst(m, staticGrid_, static_, found);
    // Among the moving ones: a few are tested pair by pair, many through a grid of their own.
    constexpr size_t kFewMoving = 24;
    // At the limit of 24 this costs 24 * 23 / 2 = 276 tests, with no grid to build.
    if (moving_.size() <= kFewMoving) {
        for (size_t p = 0; p < moving_.size(); ++p)
            for (size_t q = p + 1; q < moving_.size(); ++q)
                if (mayPair(e[moving_[p]], e[moving_[q]])) found.emplace_back(moving_[p], moving_[q]);
    } else {
        buildGrid(moving_, movingGrid_);
        pairsWithin(movingGrid_, moving_, found);
    }

    // Report in registration order, whatever the broad phase found first.
    for (auto& [i, j] : found)
        if (e[i].order > e[j].order) std::swap(i, j);
    // A fixed order makes reports repeatable and lets step() compare two lists of pairs element by
    // element.
    std::sort(found.begin(), found.end(), [&e](const auto& p, const auto& q) {
        return e[p.first].order != e[q.first].order ? e[p.first].order < e[q.first].order
                                                    : e[p.second].order < e[q.second].order;
    });
    return found;
}

// Runs the same search as step(), but moves no body and calls no behaviour.
std::vector<std::pair<BoxVolume*, BoxVolume*>> PhysicsWorld::overlappingPairs() const {
    std::vector<std::pair<BoxVolume*, BoxVolume*>> pairs;
    for (auto& [i, j] : findPairs()) pairs.emplace_back(entries_[i].volume, entries_[j].volume);
    return pairs;
}

// Moves the live, non-kinematic bodies first and resolves contacts afterwards. The velocity of a
// kinematic body is not applied here.
void PhysicsWorld::moveBodies() {
    std::vector<Body*> bodies = bodies_;
    std::vector<Body*> moved;
    const float dt = static_cast<float>(kStep);
    for (Body* b : bodies) {
        if (!b->isLive() || b->kinematic) continue;
        // Velocity changes before position, so gravity already acts in the first step: from rest,
        // with gravity -10 and a step of 0.02, the speed becomes -0.2 and the body drops 0.004.
        if (b->useGravity) b->velocity += gravity * dt;
        SceneObject& o = b->object();
        o.setWorldPosition(o.worldPosition() + b->velocity * dt);
        moved.push_back(b);
    }
    if (!moved.empty()) resolveContacts(moved);
}

// Obstacles are solid volumes with no body or a kinematic one, so two freely moving bodies do not
// push each other apart; their overlap is still reported.
void PhysicsWorld::resolveContacts(const std::vector<Body*>& moved) {
    refreshEntries();
    std::vector<const BoxVolume*> obstacles;
    for (const Entry& e : entries_) {
        if (!e.volume->solid) continue;
        const Body* body = e.bodyObject ? e.bodyObject->get<Body>() : nullptr;
        if (!body || body->kinematic) obstacles.push_back(e.volume);
    }
    if (obstacles.empty()) return;
    for (Body* b : moved) {
        SceneObject& o = b->object();
        for (const Entry& mine : entries_) {
            if (mine.bodyObject != &o || !mine.volume->solid) continue;
            for (const BoxVolume* other : obstacles) {
                // Read again: an earlier push in this loop has moved the body.
                WorldBox a = mine.volume->worldBox();
                WorldBox s = other->worldBox();
                if (!boxesOverlap(a, s)) continue;
                // Out along the axis of least penetration, towards the side the body is on.
                int axis = 0;
                float push = 0;
                float best = std::numeric_limits<float>::infinity();
                // Body y 0.9..1.9 over a floor 0..1: up is 0.1, down is 1.9, so the push is +0.1
                // unless another axis needs less. Equal distances choose the positive direction,
                // and equal axes the lower index.
                for (int i = 0; i < 3; ++i) {
                    float up = s.max[i] - a.min[i];    // moving +axis clears it
                    float down = a.max[i] - s.min[i];  // moving -axis clears it
                    float d = std::min(up, down);
                    if (d < best) {
                        best = d;
                        axis = i;
                        push = up <= down ? up : -down;
                    }
                }
                Vec3 shift(0.0f);
                shift[axis] = push;
                // The object that carries the body moves, not the volume, which may sit on a
                // child. Boxes cached in entries_ are now out of date; findPairs() refreshes them
                // later in the step.
                o.setWorldPosition(o.worldPosition() + shift);
                // Resting contact: the body stops moving into the volume.
                if ((push > 0 && b->velocity[axis] < 0) || (push < 0 && b->velocity[axis] > 0)) b->velocity[axis] = 0;
            }
        }
    }
}

// Tells one side of a pair; step() calls it again with the sides swapped. The volume's own object
// hears first, then the object with its body, if that is another one.
void PhysicsWorld::deliver(Scene& scene, BoxVolume& volume, SceneObject* bodyObject, BoxVolume& other) {
    // An earlier report of this step may have destroyed or disabled either side.
    if (!volume.isLive() || !other.isLive()) return;
    Overlap ov{&volume, &other};
    SceneObject* receivers[2] = {&volume.object(), bodyObject != &volume.object() ? bodyObject : nullptr};
    for (SceneObject* r : receivers) {
        if (!r || r->destroyed()) continue;
        for (Behaviour* b : r->getAll<Behaviour>()) {
            // Checked per behaviour, because a handler that ran just before may have disabled or
            // destroyed this one.
            if (!b->isLive()) continue;
            try {
                // A throw ends this one call; the remaining behaviours still hear of the overlap.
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
    settled_ = true;
    // Cleared before the handlers run, so a volume or body that one of them adds is still noticed
    // by settled().
    joinedSinceStep_ = false;
    moveBodies();
    struct Side {
        BoxVolume* volume;
        SceneObject* bodyObject;
    };
    // Pointers are copied out of entries_ because a handler may add or remove volumes, or run a
    // query that collects the list again, while the reports are going out.
    std::vector<std::pair<Side, Side>> pairs;
    for (auto& [i, j] : findPairs()) {
        const Entry& a = entries_[i];
        const Entry& b = entries_[j];
        pairs.push_back({{a.volume, a.bodyObject}, {b.volume, b.bodyObject}});
    }
    // The same overlaps again between bodies that do not move tell nobody anything new.
    std::vector<std::pair<BoxVolume*, BoxVolume*>> reported;
    reported.reserve(pairs.size());
    for (auto& [a, b] : pairs) reported.emplace_back(a.volume, b.volume);
    // Compares with the pairs of the step before, so a change in overlaps keeps the world
    // unsettled for at least one more step.
    settled_ = reported == lastReported_;
    lastReported_ = std::move(reported);
    for (auto& [a, b] : pairs) {
        deliver(scene, *a.volume, a.bodyObject, *b.volume);
        deliver(scene, *b.volume, b.bodyObject, *a.volume);
    }
    // Whatever moves from here on (a report's handler, the game before the next step) moved in
    // the next step, also when a query reads its box first.
    ++stepIndex_;
}

// A live, non-kinematic body under gravity keeps this false even while it rests on a floor, since
// a step would move it and push it back.
bool PhysicsWorld::settled() const {
    if (!settled_ || joinedSinceStep_) return false;
    for (const Body* b : bodies_)
        if (!b->kinematic && (b->useGravity || b->velocity != Vec3(0.0f)) && b->isLive()) return false;
    return true;
}

void PhysicsWorld::advance(Scene& scene, double frameTime) {
    // A NaN let into accumulator_ would stay there and stop the stepping for good.
    if (!std::isfinite(frameTime) || frameTime < 0) frameTime = 0;
    // After a long stall, catch up a quarter of a second at most rather than step for ever.
    accumulator_ = std::min(accumulator_ + frameTime, 0.25);
    // The margin lets frame times that add up to a hair under kStep still count as a full step.
    // Time left over carries on: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01.
    while (accumulator_ + 1e-9 >= kStep) {
        accumulator_ -= kStep;
        step(scene);
    }
}

// ---- rays -----------------------------------------------------------------------------------

SceneObject* PhysicsWorld::pick(Scene& scene, Vec2 pixel) const {
    // Two passes: the nearest box the ray hits, and only if there is none, the box whose screen
    // rectangle is closest within its reach. A direct hit therefore beats a nearer reach, and
    // without a camera nothing is picked.
    const Camera* cam = scene.mainCamera();
    if (!cam) return nullptr;
    Vec3 origin, dir;
    cam->screenRay(pixel, scene.screenSize(), origin, dir);
    SceneObject* best = nullptr;
    float bestT = std::numeric_limits<float>::infinity();
    for (BoxVolume* v : volumes_) {
        if (!v->pickable || !v->isLive()) continue;
        refreshBox(*v);
        const WorldBox& box = v->box_;
        // The ray is cut down axis by axis to the part inside the box. Starting from the clip
        // planes rules out boxes wholly before the near or beyond the far plane.
        float t0 = cam->nearPlane, t1 = cam->farPlane;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            // A ray almost parallel to this pair of faces cannot be divided by its direction; it
            // hits only if it already runs between them.
            if (std::fabs(dir[i]) < 1e-12f) {
                hit = origin[i] >= box.min[i] && origin[i] <= box.max[i];
                continue;
            }
            float a = (box.min[i] - origin[i]) / dir[i];
            float b = (box.max[i] - origin[i]) / dir[i];
            // min and max sort entry from exit whichever way the ray points: box 4..6 seen from 10
            // along -1 gives 6 and 4.
            t0 = std::max(t0, std::min(a, b));
            t1 = std::min(t1, std::max(a, b));
            hit = t0 <= t1;
        }
        if (hit && t0 < bestT) {
            bestT = t0;
            best = &v->object();
        }
    }
    if (best) return best;
    // Nothing under the pixel: the nearest box on screen that reaches it. Its screen box is the
    // rectangle round its projected corners.
    const Vec2 screen = scene.screenSize();
    float bestGap = std::numeric_limits<float>::infinity();
    for (BoxVolume* v : volumes_) {
        if (!v->pickable || v->pickReach <= 0 || !v->isLive()) continue;
        refreshBox(*v);
        const WorldBox& box = v->box_;
        Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose min or max per axis, so k = 5 is max x, min y, max z.
            Vec3 c{k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y, k & 4 ? box.max.z : box.min.z};
            Vec3 p = cam->worldToScreen(c, screen);
            lo = glm::min(lo, Vec2(p.x, p.y));
            hi = glm::max(hi, Vec2(p.x, p.y));
        }
        // Distance outside the rectangle per axis, zero within it. Pixel x 150 against 100..140
        // gives max(-50, 10) = 10.
        const Vec2 d = glm::max(glm::max(lo - pixel, pixel - hi), Vec2(0.0f));
        const float gap = glm::length(d);
        // pickReach is scaled with the screen like the widgets. On equal gaps the volume
        // registered first stays.
        if (gap <= v->pickReach * widgetScale(screen) && gap < bestGap) {
            bestGap = gap;
            best = &v->object();
        }
    }
    return best;
}

// Finds the nearest box top straight below origin. An empty tag accepts all volumes; otherwise the
// tag may sit on the volume's object or on one of its parents.
std::optional<RayHit> PhysicsWorld::raycastDown(Vec3 origin, float maxDistance, const SceneObject* ignore,
                                                std::string_view tag) const {
    std::optional<RayHit> best;
    for (BoxVolume* v : volumes_) {
        if (!v->isLive() || isWithin(v->object(), ignore)) continue;
        if (!tag.empty() && !hasTagUpTheChain(v->object(), tag)) continue;
        refreshBox(*v);
        const WorldBox& box = v->box_;
        if (origin.x < box.min.x || origin.x > box.max.x || origin.z < box.min.z || origin.z > box.max.z) continue;
        if (box.min.y > origin.y) continue;  // above the origin
        // An origin at height 5 over a top at 2 gives 3; an origin inside the box gives 0 instead
        // of a negative distance.
        float d = std::max(0.0f, origin.y - box.max.y);
        if (d > maxDistance) continue;
        if (!best || d < best->distance) best = RayHit{v, d};
    }
    return best;
}

// Counts volumes that are not solid too, and uses boxes as they are now rather than those of the
// last step. Boxes that merely touch do not count.
bool PhysicsWorld::overlapsAny(const WorldBox& box, const SceneObject* ignore) const {
    for (BoxVolume* v : volumes_) {
        if (!v->isLive() || isWithin(v->object(), ignore)) continue;
        refreshBox(*v);
        if (boxesOverlap(box, v->box_)) return true;
    }
    return false;
}

}  // namespace vt
