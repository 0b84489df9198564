// The physics system of a world: owns the Bullet world, steps it once per fixed step
// (after the components' FixedUpdate), writes dynamic bodies back to their transforms,
// and delivers trigger and collision notices. Also answers ray and overlap queries.
//
// Trigger notices. After each step the set of touching collider pairs (exact contacts,
// not bounding boxes) is compared with the set after the previous step; new pairs get
// OnTriggerEnter, vanished pairs OnTriggerExit, once per pair and phase. Each side's
// notice goes to every enabled component of the collider's object and, when the collider
// sits on a child of its body, of the body's object; the argument is the other collider.
// A pair with a trigger counts only when at least one side belongs to a Rigidbody
// (kinematic counts), so static triggers never report static scenery, and never when both
// colliders belong to the same body. Switching a collider off, deactivating or destroying
// its object sends the exits at once. Solid pairs send OnCollisionEnter when they start.
//
// Layers: every collider uses its object's layer; the layer collision matrix decides which
// layers touch (all by default). Solid colliders compounded into a body collide with the
// body's layer; queries and trigger pairs use each collider's own layer.
//
// Queries see the poses of the last step (or of SyncTransforms) and write into vectors the
// caller owns (cleared first, capacity kept: no allocation once warm). By default they
// include triggers. Rays are ordered by distance, overlaps by collider creation order, so
// the same scene gives the same order on every run.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};       // unit, world space, facing the ray
    float distance = 0;   // from the origin, metres
    Collider* collider = nullptr;
};

enum class JointKind : uint8_t {
    Ball,       // point to point: free turning about the pivot
    ConeTwist,  // swing within a cone, limited twist
};

class PhysicsWorld : public WorldSystem {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    // The world's physics system, added on first use.
    static PhysicsWorld& Of(World& world);

    int Order() const override { return -100; }  // before other fixed-step systems

    Vec3 Gravity() const { return m_Gravity; }
    void SetGravity(const Vec3& gravity);

    // Layer collision matrix (symmetric).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    // The whole matrix, row by row (rows[a] bit b: a and b collide; kept symmetric by the
    // caller). Re-filters the existing pairs once, and not at all when nothing changes.
    void SetCollisionMatrix(const std::array<LayerMask, Layers::Count>& rows);
    bool LayersCollide(int layerA, int layerB) const;
    LayerMask CollisionMask(int layer) const;

    // First hit along the ray within maxDistance; false when nothing is hit.
    bool RayCast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                 LayerMask mask = Layers::Everything, bool includeTriggers = true);
    // Every collider the ray crosses (one hit each), nearest first. Returns the count.
    int RayCastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = Infinity, LayerMask mask = Layers::Everything, bool includeTriggers = true);
    // Colliders touching the sphere or the box, in creation order. Returns the count.
    int SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& results,
                      LayerMask mask = Layers::Everything, bool includeTriggers = true);
    int BoxOverlap(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::vector<Collider*>& results,
                   LayerMask mask = Layers::Everything, bool includeTriggers = true);

    // Joins two bodies at a world-space pivot (ragdolls). The joint lives until either
    // body leaves the world. Angles in degrees (cone twist only).
    void AddJoint(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot, JointKind kind, float swingDegrees = 45.0f,
                  float twistDegrees = 30.0f);

    // Pushes moved transforms, new colliders and size changes into the simulation now
    // (steps do this themselves; call it before querying objects moved this frame).
    void SyncTransforms();
    // One step of dt seconds with notices, as the fixed step runs it.
    void Step(float dt);

    int ColliderCount() const;
    int BodyCount() const;

    // WorldSystem.
    void OnFixedStep(World& world) override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);  // mass, kinematic, drag, constraints, gravity
    // The one ray query: the nearest hit into `nearest`, or (when `all` is set) every hit
    // along the ray, unsorted. Returns whether anything was hit.
    bool CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, bool includeTriggers,
                 RaycastHit* nearest, std::vector<RaycastHit>* all);
    Impl& Get() const { return *m_Impl; }
    // After a change of the matrix: existing pairs were filtered with the old one.
    void RefilterPairs();

    std::unique_ptr<Impl> m_Impl;
    Vec3 m_Gravity{0, -9.81f, 0};
    uint32_t m_Matrix[32];
};

// Names the physics layers in one call at start-up: {{8, "Ground"}, {9, "Player"}}.
struct LayerName {
    int layer;
    const char* name;
};
void NameLayers(std::initializer_list<LayerName> names);

}  // namespace engine
