#pragma once
// Physics: box volumes, bodies, fixed steps with overlap reports, a downward ray and the pointer pick.
//
// Volumes and bodies join the world when their object is created in a loaded scene and leave it
// when the object is freed; only live ones (enabled, active in the hierarchy, not destroyed) take
// part in a step. Every volume is an axis-aligned box in its object's space; objects that carry
// volumes turn only by multiples of 90 degrees about y, so their world boxes are axis-aligned too
// (any other turn gets the box that encloses the turned one).
//
// What has not moved costs little: a volume's world box is kept until its object or an ancestor
// moves, and the volumes that have rested for a few steps form a static set whose grid and pairs
// among themselves are built once; each step tests only the moving volumes, against each other
// and against that set. Any change of what takes part (a volume or body joining, leaving,
// enabled, disabled, activated or not) builds the set again.
//
// One step: simulated bodies move (gravity, then their velocity) and are pushed out of the solid
// volumes that do not move by themselves (volumes with no body or with a kinematic one), then every pair of live volumes that overlaps strictly (boxes
// that only touch do not count) is reported to both sides. A side hears of it on every live
// behaviour of the volume's object and of the object that carries the volume's body, once each.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vt {

class Scene;
class SceneObject;
class BoxVolume;
class Body;
class PhysicsWorld;

// One overlapping pair as seen from one side.
struct Overlap {
    BoxVolume* volume = nullptr;  // the volume of the receiving object (or of its body)
    BoxVolume* other = nullptr;   // the volume it overlaps
};

// A box in world space.
struct WorldBox {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// An axis-aligned box in its object's space, scaled with it.
class BoxVolume final : public Cloneable<BoxVolume> {
public:
    Vec3 centre{0.0f};
    Vec3 size{1.0f};
    // False: the pointer's ray passes through it (invisible table volumes that must not hide what
    // lies inside them). Overlaps are reported either way.
    bool pickable = true;
    // False: simulated bodies pass through it (a sensor). Overlaps are reported either way.
    bool solid = true;
    // How far, in reference pixels of the widgets' layout, a press that hits no volume may land
    // beside this one on screen and still take it: a small thing a finger must be able to take.
    // 0: only a press on it.
    float pickReach = 0.0f;

    BoxVolume() = default;
    BoxVolume(const BoxVolume& other)
        : Cloneable(other), centre(other.centre), size(other.size), pickable(other.pickable), solid(other.solid),
          pickReach(other.pickReach) {}
    ~BoxVolume() override;

    WorldBox worldBox() const;

private:
    friend class PhysicsWorld;
    void created() override;
    void freed() override;
    PhysicsWorld* world_ = nullptr;  // set while registered; a copy starts unregistered
    // The world box as the world last read it, the transform stamp it was read at, and the stamp
    // and the step of its last change.
    WorldBox box_;
    Vec3 boxCentre_{0.0f}, boxSize_{0.0f};  // centre and size it was read with
    uint64_t boxStamp_ = 0;
    uint64_t changedStamp_ = 0;  // the transform stamp taken when the box last changed
    uint64_t movedStep_ = 0;
    bool boxKnown_ = false;
};

// A physics body on an object; the volumes of the object and of its children belong to it
// (a child with a body of its own takes its volumes and those below it).
class Body final : public Cloneable<Body> {
public:
    // Kinematic bodies move only when the game moves them; simulated ones (false) also move by
    // their velocity and gravity in every physics step and stop against solid static volumes.
    bool kinematic = true;
    Vec3 velocity{0.0f};
    bool useGravity = false;
    // Stops all motion.
    void sleep() { velocity = Vec3(0.0f); }

    Body() = default;
    Body(const Body& other) : Cloneable(other), kinematic(other.kinematic), velocity(other.velocity), useGravity(other.useGravity) {}
    ~Body() override;

private:
    friend class PhysicsWorld;
    void created() override;
    void freed() override;
    PhysicsWorld* world_ = nullptr;
};

struct RayHit {
    BoxVolume* volume = nullptr;
    float distance = 0;  // from the origin down to the top of the volume; 0 when the origin is inside
};

// Overlap of two world boxes on all three axes by more than kTouchEpsilon: boxes that meet on a
// face (neighbours at whole coordinates, computed in floats) do not overlap.
inline constexpr float kTouchEpsilon = 1e-4f;
bool boxesOverlap(const WorldBox& a, const WorldBox& b);

class PhysicsWorld {
public:
    static constexpr double kStep = 1.0 / 50.0;  // fixed physics rate: 50 steps a second

    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Runs the fixed steps that fall into this frame, each with its overlap reports.
    void advance(Scene& scene, double frameTime);
    // One fixed step: move the simulated bodies, then report the overlaps.
    void step(Scene& scene);

    // The object of the nearest pickable volume under a screen pixel, through the main camera;
    // else the one whose box on screen is nearest the pixel within its pickReach; null if none.
    SceneObject* pick(Scene& scene, Vec2 pixel) const;

    // The first live volume straight below origin within maxDistance; volumes of ignore and of its
    // descendants are passed through (the caster's own volumes).
    // With a tag, only volumes whose object or an ancestor of it carries that tag are seen.
    std::optional<RayHit> raycastDown(Vec3 origin, float maxDistance, const SceneObject* ignore = nullptr,
                                      std::string_view tag = {}) const;

    // Whether a box overlaps (strictly, as a step would report it) a live volume that is not of
    // ignore or below it: what a step would find if something with that box stood there.
    bool overlapsAny(const WorldBox& box, const SceneObject* ignore = nullptr) const;

    // Every strictly overlapping pair of live volumes that belong to different bodies, each once,
    // in registration order. What a step reports; public so it can be checked against brute force.
    std::vector<std::pair<BoxVolume*, BoxVolume*>> overlappingPairs() const;

    size_t volumeCount() const { return volumes_.size(); }
    // Further steps change nothing until the game moves or changes something: no simulated body
    // has a speed or gravity, the last step reported the same overlaps as the one before it, and
    // no volume or body has joined since. (A simulated body resting under gravity counts as moving.)
    bool settled() const;

private:
    friend class BoxVolume;
    friend class Body;
    struct Entry {
        BoxVolume* volume;
        SceneObject* bodyObject;  // the object of the volume's body, null for none
        WorldBox box;
        size_t order;                   // place in volumes_, for a stable report order
    };
    struct CellRef {
        uint64_t key;    // grid cell, x and z packed
        uint32_t entry;  // index into entries_
    };
    // A uniform grid over x and z of some entries, hashed into buckets by a counting sort; boxes
    // that would cover too many cells are kept apart as big.
    struct Grid {
        float inv = 1.0f;  // cells per unit
        std::vector<CellRef> sorted;
        std::vector<uint32_t> bucketStart;  // buckets + 1 entries
        std::vector<uint32_t> big;
        std::vector<CellRef> cells;  // scratch
        std::vector<uint32_t> fill;  // scratch
    };
    // Volumes that have not moved for this many steps join the static set.
    static constexpr uint64_t kRestSteps = 5;

    void addVolume(BoxVolume& v);
    void removeVolume(BoxVolume& v);
    void addBody(Body& b);
    void removeBody(Body& b);
    void collectEntries(std::vector<Entry>& out) const;
    // entries_ up to date: built again after a change of what takes part, boxes read again for
    // what moved.
    void refreshEntries() const;
    void refreshBox(BoxVolume& v) const;
    void buildGrid(const std::vector<uint32_t>& subset, Grid& g) const;
    // Pairs among the grid's own entries.
    void pairsWithin(const Grid& g, const std::vector<uint32_t>& subset, std::vector<std::pair<size_t, size_t>>& out) const;
    // Pairs of entry m with the grid's entries.
    void pairsAgainst(uint32_t m, const Grid& g, const std::vector<uint32_t>& subset,
                      std::vector<std::pair<size_t, size_t>>& out) const;
    void buildStaticSet() const;
    void moveBodies();
    // Pushes each moved simulated body out of the solid static volumes it overlaps.
    void resolveContacts(const std::vector<Body*>& moved);
    std::vector<std::pair<size_t, size_t>> findPairs() const;  // indices into entries_
    static bool mayPair(const Entry& a, const Entry& b);
    void deliver(Scene& scene, BoxVolume& volume, SceneObject* bodyObject, BoxVolume& other);

    std::vector<BoxVolume*> volumes_;
    std::vector<Body*> bodies_;
    double accumulator_ = 0;
    bool settled_ = true;  // the last step reported the overlaps of the step before it
    std::vector<std::pair<BoxVolume*, BoxVolume*>> lastReported_;
    bool joinedSinceStep_ = false;
    uint64_t stepIndex_ = 1;  // the step running now, or the next one between steps
    mutable std::vector<Entry> entries_;  // kept between steps while what takes part is the same
    mutable bool entriesValid_ = false;
    mutable uint64_t entriesLiveness_ = 0;  // the scene's liveness stamp they were built at
    mutable bool staticValid_ = false;
    mutable uint64_t staticBuiltStamp_ = 0;  // the transform stamp when the static set was built
    mutable std::vector<uint32_t> static_, moving_;  // entry indices
    mutable std::vector<char> isStatic_;
    mutable Grid staticGrid_, movingGrid_;
    mutable std::vector<std::pair<size_t, size_t>> staticPairs_;  // among the static set
    mutable std::vector<char> isBig_;
    mutable std::vector<float> scratch_;
    mutable std::vector<const SceneObject*> bodyObjects_;  // objects with a live body, sorted, this step
};

}  // namespace vt
