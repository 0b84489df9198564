/*
 * Runs rigid bodies, colliders, joints and queries on a Bullet dynamics world, and implements the
 * Rigidbody methods that reach into Bullet. Colliders and bodies register in slot tables; changes
 * that need a rebuild set dirty flags, and Refresh later rebuilds the Bullet objects concerned. A
 * step scans for layer and scale changes, refreshes, pushes transforms in, simulates, writes body
 * poses back, then compares touching pairs with the previous step's and delivers the notices. Rays
 * and overlaps run Refresh but do not push moved transforms. Bullet objects carry their entry
 * index as user index, which leads from a Bullet callback back to the tables.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace engine {

namespace {

constexpr float TouchDistance = 0.0f;   // contact points at or below this distance touch
constexpr float RestingDistance = 0.01f; // solid pairs: resting contacts hover around 0
constexpr float RayLimit = 1.0e5f;      // "infinite" rays stop here

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The component order differs between the libraries: Bullet takes x, y, z, w while the Quat
// constructor takes w first. Swapping them compiles and gives wrong rotations.
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool Near(const Vec3& a, const Vec3& b, float eps) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps))); }
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so eps is not an angle: 1e-6 accepts a turn of
// up to about 0.16 degrees.
bool Near(const Quat& a, const Quat& b, float eps) {
    return std::abs(glm::dot(a, b)) >= 1.0f - eps;
}

// The query shape of an overlap: a sphere (half.x is its radius) or an oriented box.
struct QueryVolume {
    bool sphere = true;
    Vec3 centre{0};
    Quat rotation{1, 0, 0, 0};
    // Has to be kept equal to the inverse of rotation, because BoxDistance2 relies on it without
    // checking. Sphere queries leave both at identity.
    Quat inverse{1, 0, 0, 0};
    Vec3 half{0};
};

float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Squared distance from p to the query box (0 inside).
float BoxDistance2(const QueryVolume& q, const Vec3& p) {
    // Works in the box's own frame, where clamping gives the nearest point of the box. With half
    // (1, 1, 1) and local (3, 0, 0.5) the clamped point is (1, 0, 0.5), the difference (2, 0, 0)
    // and the result 4.
    Vec3 local = q.inverse * (p - q.centre);
    Vec3 d = local - glm::clamp(local, -q.half, q.half);
    return glm::dot(d, d);
}

// Separating axis test of two oriented boxes.
bool BoxesOverlap(const QueryVolume& a, const Vec3& bCentre, const Quat& bRotation, const Vec3& bHalf) {
    // Two convex boxes are apart exactly when some axis separates their projections. The
    // candidates are the three face axes of a, the three of b and the nine cross products of their
    // edges. On each one the distance between centres is compared with the sum of the two
    // projected half sizes.
    Mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(bRotation);
    Mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Matrices are indexed column first, so r[j][i] is the part of b's axis j that lies
            // along a's axis i.
            r[j][i] = glm::dot(ra[i], rb[j]);
            // When two edges are nearly parallel their cross product is close to zero, and
            // rounding alone could make that axis look separating. The small addition widens the
            // projected sizes so that such an axis cannot report a gap.
            absR[j][i] = std::abs(r[j][i]) + 1e-6f;
        }
    Vec3 d = bCentre - a.centre;
    // The offset between the centres, expressed in a's frame, since the tests below are written in
    // a's axes.
    Vec3 t(glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2]));
    const Vec3& ha = a.half;
    const Vec3& hb = bHalf;
    // Face axes of a. For two aligned boxes of half size 1 whose centres are 3 apart along x, 3
    // exceeds 1 + 1 and they are apart. At a distance of 2 the sum is not exceeded, so touching
    // boxes count as overlapping.
    for (int i = 0; i < 3; ++i) {
        float rB = hb.x * absR[0][i] + hb.y * absR[1][i] + hb.z * absR[2][i];
        if (std::abs(t[i]) > ha[i] + rB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float rA = ha.x * absR[j][0] + ha.y * absR[j][1] + ha.z * absR[j][2];
        float proj = t.x * r[j][0] + t.y * r[j][1] + t.z * r[j][2];
        if (std::abs(proj) > rA + hb[j]) return false;
    }
    // Edge against edge. An axis that is the cross product of a's axis i and b's axis j has no
    // extent along either of them, so just the other two half sizes of each box contribute.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float rA = ha[i1] * absR[j][i2] + ha[i2] * absR[j][i1];
            float rB = hb[j1] * absR[j2][i] + hb[j2] * absR[j1][i];
            float proj = t[i2] * r[j][i1] - t[i1] * r[j][i2];
            if (std::abs(proj) > rA + rB) return false;
        }
    }
    return true;
}

// Squared distance from a segment to the query volume. The distance from a point moving
// along a segment to a convex set is convex, so a golden-section search finds its minimum.
float SegmentDistance2(const QueryVolume& q, const Vec3& a, const Vec3& b) {
    auto at = [&](float t) {
        Vec3 p = a + (b - a) * t;
        if (q.sphere) {
            float d = std::max(0.0f, glm::length(p - q.centre) - q.half.x);
            return d * d;
        }
        return BoxDistance2(q, p);
    };
    if (q.sphere) {  // exact: closest point of the segment to the centre
        Vec3 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // A segment of zero length would divide by zero, so it uses its start point. Touches
        // relies on this when it passes a sphere collider's centre as both ends.
        float t = len2 > 0 ? std::clamp(glm::dot(q.centre - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return at(t);
    }
    // Golden ratio minus one. With this split one of the two inner probes can be reused after the
    // interval shrinks, so each round costs one new evaluation. The first probes lie at about
    // 0.382 and 0.618; if the left one is lower, the interval becomes 0 to 0.618 and 0.382 turns
    // into the right probe.
    const float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // 24 rounds shrink the interval to about a hundred-thousandth of the segment. The search stops
    // early once both probes are at distance 0, since nothing can be lower.
    for (int i = 0; i < 24 && f1 + f2 > 0; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2);
        }
    }
    // The search probes inside the interval and not at its ends, so a minimum at an end of the
    // segment is covered by evaluating both ends here.
    return std::min(std::min(f1, f2), std::min(at(0), at(1)));
}

// Counts the ancestors of a transform, 0 for a root. Refresh sorts bodies by it so that WriteBack
// handles parents first.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

// ---- internal state ----

struct PhysicsWorld::Impl {
    // Bookkeeping for one registered collider, indexed by Collider::m_Slot. The record owns the
    // Bullet shape while an entry merely points at it, so a collider has to be detached before its
    // shape is replaced or destroyed.
    struct ColliderRec {
        Collider* collider = nullptr;  // nullptr: free slot
        HandleId handle;
        std::unique_ptr<btCollisionShape> shape;
        int entry = -1;  // entry it is part of, -1 while detached
        int child = -1;  // index in the entry's compound
        int body = -1;   // body slot it belongs to, -1: static
        int layer = 0;
        bool trigger = false;
        bool dirty = true;  // shape or placement must be rebuilt
        // The absolute lossy scale that shape was built with. ScanChanges compares it with the
        // current scale to decide on a rebuild, and ChildTransform scales the collider's centre
        // with it.
        Vec3 builtScale{1};
    };
    // One Bullet collision object: a body with its solid colliders, or one standalone
    // collider (static, or a trigger riding on a body).
    struct Entry {
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionObject> object;  // a btRigidBody for body entries
        int body = -1;      // the body it belongs to, -1 for static colliders
        int collider = -1;  // standalone: its collider; -1 for body entries
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        bool live = false;
        // Runs parallel to the compound's child list: children[n] is the collider slot behind
        // compound child n. Attach and Detach have to change both together, because contacts and
        // ray hits are mapped back to colliders by child index.
        std::vector<int> children;  // collider slots by compound child index
        // Pose last handed to Bullet for a standalone collider. SyncPoses compares against it, so
        // unmoved scenery costs no bounds update.
        Vec3 pushedPosition{0};
        Quat pushedRotation{1, 0, 0, 0};
    };
    struct BodyRec {
        Rigidbody* body = nullptr;  // nullptr: free slot
        HandleId handle;
        int entry = -1;
        bool massDirty = true;
        // True once the written pose below is valid. That pose is the transform as last exchanged
        // with Bullet, and a difference from it is how SyncPoses recognises a dynamic body that
        // was moved by hand.
        bool written = false;
        Vec3 writtenPosition{0};
        Quat writtenRotation{1, 0, 0, 0};
    };
    // A joint is kept by the handles of its two bodies and may exist without a constraint until
    // both bodies are in the world. CreateJoint fills the constraint in.
    struct JointRec {
        HandleId a, b;
        Vec3 pivot{0};
        JointKind kind = JointKind::Ball;
        float swing = 45, twist = 30;
        std::unique_ptr<btTypedConstraint> constraint;
    };
    enum EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    // A queued notice. Handles accompany the pointers so that Deliver can tell when an earlier
    // notice destroyed one of the colliders, and the body objects are captured at queue time
    // because the collider's record may be reset before delivery.
    struct Event {
        Collider* a;
        Collider* b;
        HandleId ha, hb;
        HandleId bodyObjectA, bodyObjectB;
        uint64_t key;
        EventKind kind;
    };

    // Decides which pairs the broadphase keeps, in place of Bullet's group and mask test. Bullet
    // asks when a pair is about to be added, so a later change of layer, mode or matrix needs the
    // object to be added again, see Readd.
    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            int i0 = o0->getUserIndex(), i1 = o1->getUserIndex();
            // The entry index is stored as the Bullet user index. Objects without one have no
            // record to judge by.
            if (i0 < 0 || i1 < 0) return false;
            const Entry& e0 = impl->entries[size_t(i0)];
            const Entry& e1 = impl->entries[size_t(i1)];
            if (e0.body < 0 && e1.body < 0) return false;               // static with static
            if (e0.body >= 0 && e0.body == e1.body) return false;       // a body with its own triggers
            if (!e0.trigger && !e1.trigger && !e0.dynamic && !e1.dynamic) return false;  // nothing would move
            return impl->owner->LayersCollide(e0.layer, e1.layer);
        }
    };

    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Slots in these tables are indices that stay valid while their owner is registered; freed
    // ones go to the matching free list and are reused. References into the vectors do not survive
    // growth, so take them after any call that may add an element.
    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<Entry> entries;
    std::vector<int> freeEntries;
    static constexpr int PreparedEntries = 256;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<int> bodyOrder;  // live body slots, parents before children
    std::vector<JointRec> joints;
    uint32_t nextSerial = 1;
    int liveColliders = 0, liveBodies = 0;
    bool topologyDirty = false;
    bool resolveAll = false;            // a body joined or left: every collider's owner may change
    std::vector<int> pendingColliders;  // colliders added or changed since the last refresh

    // Sorted keys of touching pairs without duplicates. previousPairs holds the state as last
    // reported; CollectPairs merges against it and Deliver searches it by bisection, so its order
    // has to be preserved.
    std::vector<uint64_t> previousPairs, currentPairs;
    std::vector<Event> events;
    // Set while Deliver runs, so that a callback which removes a collider adds to the running
    // queue and does not start a second delivery inside the first.
    bool delivering = false;

    // Query scratch, reused.
    btSphereShape querySphere{1.0f};
    btBoxShape queryBox{btVector3(1, 1, 1)};
    btCollisionObject queryObject;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
    std::vector<int> candidates;

    Impl() {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bullet then refreshes bounds for active objects alone. Sleeping static colliders
        // therefore need the explicit updateSingleAabb in SyncPoses after a move.
        world.setForceUpdateAllAabbs(false);
        queryObject.setUserIndex(-1);
        joints.reserve(64);  // a few ragdolls falling at once join without allocating
        colliders.reserve(256);
        // The first entries made now, empty and free in index order (handed out as new ones
        // would be), each with its compound and room for a body's colliders: a level's
        // pieces spawning mid-play find one ready.
        entries.resize(PreparedEntries);
        freeEntries.reserve(PreparedEntries);
        // Pushed in descending order because NewEntry takes from the back: index 0 is handed out
        // first.
        for (int i = PreparedEntries; i-- > 0;) {
            entries[size_t(i)].compound = std::make_unique<btCompoundShape>(false);
            entries[size_t(i)].children.reserve(8);
            freeEntries.push_back(i);
        }
        bodies.reserve(128);
        previousPairs.reserve(4096);
        currentPairs.reserve(4096);
        events.reserve(256);
        candidates.reserve(64);
        pendingColliders.reserve(64);
    }
    // The tables are declared after the Bullet world and so are destroyed before it. Constraints
    // and objects are taken out here while they still exist, as the world would otherwise be left
    // pointing at freed memory. Constraints go first because removing one touches both of its
    // bodies.
    ~Impl() {
        for (JointRec& j : joints)
            if (j.constraint) world.removeConstraint(j.constraint.get());
        for (Entry& e : entries)
            if (e.live && e.object) world.removeCollisionObject(e.object.get());
    }

    // Packs two collider slots and the trigger flag into one sortable number: the lower slot from
    // bit 33, the higher one from bit 1, the flag in bit 0. Ordering the slots makes (7, 3) and
    // (3, 7) the same pair. For 3, 7 and a trigger, PairA gives 3, PairB gives 7 and PairTrigger
    // gives true.
    static uint64_t PairKey(int a, int b, bool trigger) {
        if (a > b) std::swap(a, b);
        return (uint64_t(uint32_t(a)) << 33) | (uint64_t(uint32_t(b)) << 1) | (trigger ? 1u : 0u);
    }
    static int PairA(uint64_t key) { return int(key >> 33); }
    static int PairB(uint64_t key) { return int((key >> 1) & 0xFFFFFFFFu); }
    static bool PairTrigger(uint64_t key) { return key & 1u; }

    // Returns nullptr for slot -1 or a record without an entry. The cast is valid because a body's
    // entry is given a btRigidBody in AddBody.
    btRigidBody* RigidOf(int bodySlot) {
        if (bodySlot < 0) return nullptr;
        const BodyRec& b = bodies[size_t(bodySlot)];
        return b.entry >= 0 ? static_cast<btRigidBody*>(entries[size_t(b.entry)].object.get()) : nullptr;
    }

    // ---- entries ----

    int NewEntry() {
        int index;
        if (!freeEntries.empty()) {
            index = freeEntries.back();
            freeEntries.pop_back();
        } else {
            index = int(entries.size());
            entries.emplace_back();
        }
        // Taken after the vector may have grown. Callers likewise have to look their Entry
        // references up again after NewEntry.
        Entry& e = entries[size_t(index)];
        ClearEntry(e);
        if (!e.compound) e.compound = std::make_unique<btCompoundShape>(false);  // no tree: queries allocate nothing
        e.live = true;
        return index;
    }
    // The object leaves the Bullet world before ClearEntry destroys it. Colliders that still name
    // this entry are not updated here; Detach and RemoveBody reset them.
    void FreeEntry(int index) {
        Entry& e = entries[size_t(index)];
        if (e.object) world.removeCollisionObject(e.object.get());
        ClearEntry(e);
        freeEntries.push_back(index);
    }
    // Empties an entry for reuse, keeping its compound (emptied) and the room of its child
    // list, so pieces spawned and despawned in play attach without allocating.
    static void ClearEntry(Entry& e) {
        std::unique_ptr<btCompoundShape> compound = std::move(e.compound);
        std::vector<int> children = std::move(e.children);
        e = Entry{};
        // Removing from the end keeps Bullet from moving another child into the gap on each
        // removal.
        if (compound)
            for (int i = compound->getNumChildShapes(); i-- > 0;) compound->removeChildShapeByIndex(i);
        children.clear();
        e.compound = std::move(compound);
        e.children = std::move(children);
    }
    // Group 1 and mask -1 let everything through, because PairFilter makes the real decision. The
    // entry's layer, body, trigger and dynamic fields have to be set before this call, as the
    // broadphase may ask the filter while adding.
    void AddToWorld(Entry& e) {
        if (auto* rigid = btRigidBody::upcast(e.object.get())) world.addRigidBody(rigid, 1, -1);
        else world.addCollisionObject(e.object.get(), 1, -1);
    }
    // Taking the object out and putting it back makes the broadphase build its pairs anew through
    // PairFilter. A rigid body then gets its mode again, since adding can change its activation
    // state.
    void Readd(Entry& e) {
        world.removeCollisionObject(e.object.get());
        AddToWorld(e);
        if (auto* rigid = btRigidBody::upcast(e.object.get())) ApplyBodyMode(*rigid, e);
    }
    // Discards the cached collision algorithms and contacts of the object's pairs but keeps the
    // pairs themselves. It is needed when children are added or removed, because cached contacts
    // refer to the old child indices.
    void CleanPairs(Entry& e) {
        if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    }

    // ---- shapes ----

    static std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& scale) {
        switch (c.Shape()) {
        case ColliderShape::Box: {
            Vec3 half = static_cast<const BoxCollider&>(c).Size() * scale * 0.5f;
            half = glm::max(half, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet rounds a box by its margin, so the core box is shrunk by the same amount to
            // keep the outer size right. The margin is limited to a quarter of the smallest half
            // size for thin boxes: half (1, 0.1, 1) gives margin 0.025 and a core of (0.975,
            // 0.075, 0.975).
            float margin = std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z)));
            box->setMargin(margin);
            box->setImplicitShapeDimensions(ToBt(half - Vec3(margin)));
            return box;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so under uneven scale the largest axis sets the
            // radius: radius 0.5 with scale (1, 3, 2) becomes 1.5.
            float s = std::max(scale.x, std::max(scale.y, scale.z));
            return std::make_unique<btSphereShape>(std::max(1e-4f, static_cast<const SphereCollider&>(c).Radius() * s));
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            float r = std::max(1e-4f, cap.Radius() * std::max(scale.x, scale.z));
            // Bullet wants the distance between the cap centres, not the full height. Radius 0.5
            // and height 2 give a line of 1. When the scaled height is less than both caps the
            // line becomes 0 and the shape is a sphere.
            float line = std::max(0.0f, cap.Height() * scale.y - 2.0f * r);
            return std::make_unique<btCapsuleShape>(r, line);
        }
        case ColliderShape::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : static_cast<const MeshCollider&>(c).Points()) hull->addPoint(ToBt(p * scale), false);
            // A mesh without points becomes a single point at the origin, so the hull has at least
            // one vertex to work with.
            if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
        }
        return nullptr;
    }

    // Pose of a collider relative to the object that carries its entry.
    btTransform ChildTransform(const ColliderRec& rec, const Transform* bodyTransform) const {
        const Collider& c = *rec.collider;
        const Transform& t = c.GetTransform();
        Vec3 centre = c.Center() * rec.builtScale;
        // Without a body, or on the body's own object, the carrying object has the collider's own
        // pose and the scaled centre is all that is left.
        if (!bodyTransform || bodyTransform == &t) return btTransform(btQuaternion::getIdentity(), ToBt(centre));
        Quat inv = glm::inverse(bodyTransform->Rotation());
        Quat rot = inv * t.Rotation();
        // The collider's offset from the body, turned into the body's frame, plus its centre
        // turned by the relative rotation. With an unrotated body at the origin, a collider object
        // at (2, 0, 0) and centre (0, 1, 0), this gives (2, 1, 0).
        Vec3 pos = inv * (t.Position() - bodyTransform->Position()) + rot * centre;
        return ToBt(pos, rot);
    }

    // Takes a collider out of its entry and leaves it without one. A standalone collider's entry
    // is freed; for a solid collider of a body just the compound child goes. Calling it for a
    // detached collider does nothing.
    void Detach(int slot) {
        ColliderRec& rec = colliders[size_t(slot)];
        if (rec.entry < 0) return;
        Entry& e = entries[size_t(rec.entry)];
        if (e.collider == slot) {
            FreeEntry(rec.entry);
        } else {
            // A body with a single centred collider may use that collider's shape directly, see
            // UpdateBodyMass. It has to go back to the compound here, before the shape can be
            // destroyed.
            if (e.object->getCollisionShape() == rec.shape.get()) e.object->setCollisionShape(e.compound.get());
            e.compound->removeChildShapeByIndex(rec.child);  // moves the last child into its place
            int moved = e.children.back();
            e.children[size_t(rec.child)] = moved;
            e.children.pop_back();
            // Bullet fills the gap with the last child, so the slot list does the same and the
            // moved collider learns its new index. Removing child 0 of [4, 9, 6] leaves [6, 9],
            // and slot 6 now has child 0. If the removed child was the last one, nothing else
            // moved.
            if (moved != slot) colliders[size_t(moved)].child = rec.child;
            CleanPairs(e);
            if (e.body >= 0) bodies[size_t(e.body)].massDirty = true;
        }
        rec.entry = -1;
        rec.child = -1;
    }

    // Places a detached collider whose record and shape are up to date. Triggers and static
    // colliders get an entry of their own; a solid collider joins its body's compound.
    void Attach(int slot) {
        ColliderRec& rec = colliders[size_t(slot)];
        const Transform& t = rec.collider->GetTransform();
        if (rec.trigger || rec.body < 0) {
            int index = NewEntry();
            Entry& e = entries[size_t(index)];
            e.collider = slot;
            e.body = rec.body;
            e.trigger = rec.trigger;
            e.layer = rec.layer;
            e.children.push_back(slot);
            e.compound->addChildShape(ChildTransform(rec, nullptr), rec.shape.get());
            e.object = std::make_unique<btCollisionObject>();
            // A centred shape goes in directly: compounds cost an allocation per new pair.
            e.object->setCollisionShape(rec.collider->Center() == Vec3(0) ? rec.shape.get()
                                                                         : static_cast<btCollisionShape*>(e.compound.get()));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            e.object->setCollisionFlags(flags);
            e.object->setUserIndex(index);
            // Scenery sleeps (its bounds are refreshed only when it moves); a trigger riding
            // on a body stays awake so its pairs are tested every step.
            if (rec.body < 0) e.object->forceActivationState(ISLAND_SLEEPING);
            else e.object->forceActivationState(DISABLE_DEACTIVATION);
            // The object takes the transform's own pose; an offset centre is already contained in
            // the compound child.
            e.pushedPosition = t.Position();
            e.pushedRotation = t.Rotation();
            e.object->setWorldTransform(ToBt(e.pushedPosition, e.pushedRotation));
            AddToWorld(e);
            rec.entry = index;
            rec.child = 0;
        } else {
            BodyRec& b = bodies[size_t(rec.body)];
            Entry& e = entries[size_t(b.entry)];
            e.compound->addChildShape(ChildTransform(rec, &b.body->GetTransform()), rec.shape.get());
            rec.entry = b.entry;
            rec.child = int(e.children.size());
            e.children.push_back(slot);
            CleanPairs(e);
            // The new child changes the body's inertia and perhaps its choice of shape, which
            // UpdateBodyMass settles later in the same Refresh.
            b.massDirty = true;
        }
    }

    // Copies the Rigidbody's settings to the Bullet body: kinematic or dynamic, mass, gravity,
    // damping and frozen axes. It reads the body record through e.body, so that record has to be
    // filled in first. A kinematic body loses its velocity here, while a dynamic one keeps it
    // apart from frozen axes.
    void ApplyBodyMode(btRigidBody& rigid, Entry& e) {
        const BodyRec& b = bodies[size_t(e.body)];
        const Rigidbody& rb = *b.body;
        e.dynamic = !rb.IsKinematic();
        if (rb.IsKinematic()) {
            rigid.setMassProps(0, btVector3(0, 0, 0));
            // Setting a mass of 0 has just made Bullet flag the body as static, so that flag is
            // cleared afterwards and replaced by the kinematic one.
            int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
            rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            // A kinematic body must not fall asleep, since Bullet refreshes the bounds of active
            // objects alone and SyncPoses merely sets its transform.
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            float mass = std::max(rb.Mass(), 1e-4f);
            btCollisionShape* shape = e.object->getCollisionShape();
            if (shape != e.compound.get() || e.compound->getNumChildShapes() > 0) shape->calculateLocalInertia(mass, inertia);
            // With no usable shape the inertia would be zero, which Bullet treats as unable to
            // turn. The fallback is that of a solid cube with edge 1, mass / 6 per axis: mass 3
            // gives 0.5.
            if (inertia.isZero()) inertia.setValue(mass / 6.0f, mass / 6.0f, mass / 6.0f);
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                  btCollisionObject::CF_STATIC_OBJECT));
            rigid.setMassProps(mass, inertia);
            rigid.updateInertiaTensor();
            rigid.forceActivationState(ACTIVE_TAG);
            rigid.activate(true);
        }
        // Comes after the mass, because Bullet turns the acceleration into a force with the mass
        // the body has at that moment.
        rigid.setGravity(rb.UseGravity() && !rb.IsKinematic() ? ToBt(owner->m_Gravity) : btVector3(0, 0, 0));
        float dt = 0.02f;
        auto damping = [dt](float drag) {
            if (drag <= 0) return 0.0f;
            // Converts drag to Bullet's damping, which is the share of velocity lost per second.
            // It is chosen so that a step of 0.02 s multiplies velocity by 1 / (1 + 0.02 * drag).
            // Drag 1 gives about 0.63 per second, since 1 / 1.02 to the power of 50 is about 0.37.
            return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
        };
        rigid.setDamping(damping(rb.Drag()), damping(rb.AngularDrag()));
        uint8_t c = rb.Constraints();
        // Factor 0 makes Bullet ignore forces and impulses along a frozen axis, and 1 leaves the
        // axis free.
        rigid.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
        rigid.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
        // Frozen axes hold still even with a velocity given before the freeze.
        rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
        rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
    }

    // Settles a body after its colliders, mass or mode changed: picks the shape, recomputes the
    // inertia and adds the body again. Refresh calls it once the colliders are attached, since the
    // inertia depends on the whole compound.
    void UpdateBodyMass(int bodySlot) {
        BodyRec& b = bodies[size_t(bodySlot)];
        b.massDirty = false;
        Entry& e = entries[size_t(b.entry)];
        e.layer = b.body->GetGameObject().Layer();
        auto* rigid = static_cast<btRigidBody*>(e.object.get());
        // Bullet sorts a body into its list of moving ones when it is added, so a change between
        // static and moving needs a removal and a new add.
        world.removeRigidBody(rigid);
        // One centred collider on the body's own object: its shape directly, no compound.
        btCollisionShape* shape = e.compound.get();
        if (e.children.size() == 1) {
            const ColliderRec& only = colliders[size_t(e.children[0])];
            // The direct shape has no place for an offset, so it is usable just when the collider
            // shares the body's transform and has no centre offset.
            if (&only.collider->GetTransform() == &b.body->GetTransform() && only.collider->Center() == Vec3(0))
                shape = only.shape.get();
        }
        rigid->setCollisionShape(shape);
        ApplyBodyMode(*rigid, e);  // sets e.dynamic, which the pair filter reads
        AddToWorld(e);
        ApplyBodyMode(*rigid, e);  // adding resets the activation state of static bodies
    }

    // ---- joints ----

    void CreateJoint(JointRec& j) {
        auto* ra = static_cast<Rigidbody*>(HandleTable::Resolve(j.a));
        auto* rb = static_cast<Rigidbody*>(HandleTable::Resolve(j.b));
        // If either body is not in the world yet, the joint stays without a constraint and a later
        // Refresh that has work to do tries again.
        if (!ra || !rb || ra->m_Slot < 0 || rb->m_Slot < 0) return;
        btRigidBody* a = RigidOf(ra->m_Slot);
        btRigidBody* b = RigidOf(rb->m_Slot);
        if (!a || !b) return;
        btTransform pivot(btQuaternion::getIdentity(), ToBt(j.pivot));
        // Expresses the world pivot in each body's frame at its current simulated pose, and the
        // joint then holds those two points together. With unrotated bodies at heights 1 and 0 and
        // a pivot at height 0.5, the points are 0.5 below the first and 0.5 above the second.
        btTransform inA = a->getWorldTransform().inverse() * pivot;
        btTransform inB = b->getWorldTransform().inverse() * pivot;
        if (j.kind == JointKind::Ball) {
            j.constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, inA.getOrigin(), inB.getOrigin());
        } else {
            auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, inA, inB);
            // The swing limit applies to both sideways directions, the twist limit to turning
            // about the joint's x axis. The record holds degrees while Bullet expects radians.
            cone->setLimit(j.swing * math::Deg2Rad, j.swing * math::Deg2Rad, j.twist * math::Deg2Rad);
            j.constraint = std::move(cone);
        }
        // The second argument switches off collision between the two linked bodies, which would
        // otherwise push each other apart at the joint.
        world.addConstraint(j.constraint.get(), true);
    }
    // Has to run while the body still exists in Bullet, because removing a constraint touches both
    // of its bodies. The joint record is dropped too, so switching the body on again does not
    // bring the joint back.
    void RemoveJointsOf(HandleId body) {
        for (size_t i = 0; i < joints.size();) {
            JointRec& j = joints[i];
            if (j.a == body || j.b == body) {
                if (j.constraint) world.removeConstraint(j.constraint.get());
                joints.erase(joints.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }

    // ---- per step ----

    // Notices layer and scale changes that need a rebuild.
    void ScanChanges() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& rec = colliders[i];
            if (!rec.collider) continue;
            const Transform& t = rec.collider->GetTransform();
            int layer = rec.collider->GetGameObject().Layer();
            if (layer != rec.layer) {
                rec.layer = layer;
                if (rec.entry >= 0) {
                    Entry& e = entries[size_t(rec.entry)];
                    // Just a standalone collider passes its layer on to its entry. A solid
                    // collider of a body keeps the layer in its own record, where queries and
                    // CollectPairs read it, while the broadphase filters by the layer of the
                    // body's object.
                    if (e.collider == int(i)) {
                        e.layer = layer;
                        Readd(e);
                    }
                }
            }
            // A scale change is not announced by anyone, so it is found by comparison here. The
            // collider is queued as well as flagged, because Refresh may look at queued slots
            // alone.
            if (!Near(glm::abs(t.LossyScale()), rec.builtScale, 1e-5f)) {
                rec.dirty = true;
                topologyDirty = true;
                pendingColliders.push_back(int(i));
            }
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyRec& b = bodies[i];
            if (!b.body) continue;
            Entry& e = entries[size_t(b.entry)];
            int layer = b.body->GetGameObject().Layer();
            if (layer != e.layer) {
                e.layer = layer;
                Readd(e);
            }
        }
    }

    // Finds the body a collider belongs to and (re)builds its shape and placement when
    // anything about it changed.
    void Resolve(int slot) {
        ColliderRec& rec = colliders[size_t(slot)];
        // A collider can be removed after it was queued, and its slot is then empty or in use by
        // another one. An empty slot is skipped; resolving a reused one is harmless.
        if (!rec.collider) return;
        Rigidbody* rb = rec.collider->GetGameObject().GetComponentInParent<Rigidbody>();
        // A Rigidbody that is not registered does not count as an owner, so its collider is placed
        // as a static one.
        int body = rb && rb->m_Slot >= 0 ? rb->m_Slot : -1;
        if (!rec.dirty && body == rec.body && rec.trigger == rec.collider->IsTrigger() && rec.entry >= 0) return;
        // Detaching comes before the new shape is assigned, since that assignment destroys the old
        // shape the entry still points to.
        Detach(slot);
        rec.body = body;
        rec.trigger = rec.collider->IsTrigger();
        rec.layer = rec.collider->GetGameObject().Layer();
        rec.builtScale = glm::abs(rec.collider->GetTransform().LossyScale());
        rec.shape = BuildShape(*rec.collider, rec.builtScale);
        rec.dirty = false;
        Attach(slot);
    }

    // Brings the Bullet objects in line with the registered components, and returns at once when
    // nothing is flagged. The order matters: colliders are attached first, then body masses are
    // computed from the full compounds, and joints come last because they need both bodies in
    // place.
    void Refresh() {
        if (!topologyDirty) return;
        topologyDirty = false;
        // A body coming or going can change the owner of any collider; otherwise only the
        // colliders that changed are looked at.
        if (resolveAll) {
            for (size_t i = 0; i < colliders.size(); ++i) Resolve(int(i));
        } else {
            for (int slot : pendingColliders) Resolve(slot);
        }
        resolveAll = false;
        pendingColliders.clear();
        bodyOrder.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!bodies[i].body) continue;
            if (bodies[i].massDirty) UpdateBodyMass(int(i));
            bodyOrder.push_back(int(i));
        }
        // Parents before children, else in slot order: the order of a stable sort, without
        // the buffer a stable sort allocates.
        std::sort(bodyOrder.begin(), bodyOrder.end(), [this](int a, int b) {
            const int da = Depth(bodies[size_t(a)].body->GetTransform()), db = Depth(bodies[size_t(b)].body->GetTransform());
            return da != db ? da < db : a < b;
        });
        for (JointRec& j : joints)
            if (!j.constraint) CreateJoint(j);
    }

    // Pushes transforms into the simulation: static colliders, riding triggers, kinematic
    // bodies, and dynamic bodies that were moved by hand since the last write-back.
    void SyncPoses() {
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (!e.live || !e.object) continue;
            if (e.collider >= 0) {
                const Transform& t = colliders[size_t(e.collider)].collider->GetTransform();
                Vec3 p = t.Position();
                Quat q = t.Rotation();
                // The position is compared exactly, so a slow drift of scenery is not swallowed by
                // a tolerance.
                if (Near(p, e.pushedPosition, 0) && Near(q, e.pushedRotation, 0)) continue;
                e.pushedPosition = p;
                e.pushedRotation = q;
                e.object->setWorldTransform(ToBt(p, q));
                // Static objects sleep and are left out of Bullet's own bounds update. Without
                // this call the broadphase would keep looking for the collider at its old place.
                world.updateSingleAabb(e.object.get());
                continue;
            }
            BodyRec& b = bodies[size_t(e.body)];
            const Transform& t = b.body->GetTransform();
            auto* rigid = static_cast<btRigidBody*>(e.object.get());
            bool childMoved = false;
            for (size_t c = 0; c < e.children.size(); ++c) {
                const ColliderRec& rec = colliders[size_t(e.children[c])];
                // A collider on the body's own object has no relative movement to check.
                if (&rec.collider->GetTransform() == &t) continue;
                btTransform local = ChildTransform(rec, &t);
                const btTransform& old = e.compound->getChildTransform(int(c));
                if (old.getOrigin().distance2(local.getOrigin()) > 1e-12f ||
                    !Near(FromBt(old.getRotation()), FromBt(local.getRotation()), 1e-7f)) {
                    // Passing false delays the compound's bounds, which are then recomputed once
                    // after the loop however many children moved.
                    e.compound->updateChildTransform(int(c), local, false);
                    childMoved = true;
                }
            }
            if (childMoved) e.compound->recalculateLocalAabb();
            Vec3 p = t.Position();
            Quat q = t.Rotation();
            if (b.body->IsKinematic()) {
                // Only the world transform is set. Bullet derives a kinematic body's velocity from
                // the difference to its interpolation transform; moving both would make the body
                // push others as if it stood still.
                rigid->setWorldTransform(ToBt(p, q));
                continue;
            }
            // Dynamic bodies belong to the simulation, so a transform is taken over just on the
            // first sync or when it differs from what was last written. A smaller nudge than these
            // tolerances is ignored.
            if (!b.written || !Near(p, b.writtenPosition, 1e-5f) || !Near(q, b.writtenRotation, 1e-6f)) {
                btTransform pose = ToBt(p, q);
                rigid->setWorldTransform(pose);
                rigid->setInterpolationWorldTransform(pose);
                rigid->activate(true);
                b.written = true;
                b.writtenPosition = p;
                b.writtenRotation = q;
            }
        }
    }

    // Copies simulated poses to the transforms of dynamic bodies. Parents go first: moving a
    // parent transform carries its children along, and a child body then sets its own world pose
    // on top.
    void WriteBack() {
        for (int slot : bodyOrder) {
            BodyRec& b = bodies[size_t(slot)];
            if (!b.body || b.body->IsKinematic()) continue;
            auto* rigid = static_cast<btRigidBody*>(entries[size_t(b.entry)].object.get());
            // A sleeping body has not moved, so its transform is left alone once a pose has been
            // exchanged.
            if (!rigid->isActive() && b.written) continue;
            const btTransform& pose = rigid->getWorldTransform();
            Transform& t = b.body->GetTransform();
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), glm::normalize(FromBt(pose.getRotation())));
            b.written = true;
            // Read back from the transform and not taken from Bullet. The conversion through a
            // parent can round the values, and that difference must not look like a move by hand
            // in the next SyncPoses.
            b.writtenPosition = t.Position();
            b.writtenRotation = t.Rotation();
        }
    }

    // Maps a Bullet child index to a collider slot. A standalone entry has one answer whatever the
    // index. For a body, an index of -1 is what a directly used shape reports, and the single
    // child is then meant; with several children the result is -1 and callers skip the contact.
    int ColliderAt(const Entry& e, int childIndex) const {
        if (e.collider >= 0) return e.collider;
        if (childIndex >= 0 && childIndex < int(e.children.size())) return e.children[size_t(childIndex)];
        return e.children.size() == 1 ? e.children[0] : -1;
    }

    // Turns Bullet's contacts into a sorted set of touching pairs and queues the differences from
    // the previous set.
    void CollectPairs() {
        currentPairs.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            int contacts = manifold->getNumContacts();
            if (contacts == 0) continue;
            int i0 = manifold->getBody0()->getUserIndex(), i1 = manifold->getBody1()->getUserIndex();
            if (i0 < 0 || i1 < 0) continue;
            const Entry& e0 = entries[size_t(i0)];
            const Entry& e1 = entries[size_t(i1)];
            for (int k = 0; k < contacts; ++k) {
                const btManifoldPoint& pt = manifold->getContactPoint(k);
                if (pt.getDistance() > RestingDistance) continue;
                int a = ColliderAt(e0, pt.m_index0), b = ColliderAt(e1, pt.m_index1);
                if (a < 0 || b < 0 || a == b) continue;
                const ColliderRec& ra = colliders[size_t(a)];
                const ColliderRec& rb = colliders[size_t(b)];
                // Two colliders of the same body do not report each other.
                if (ra.body >= 0 && ra.body == rb.body) continue;
                bool trigger = ra.trigger || rb.trigger;
                if (trigger && pt.getDistance() > TouchDistance) continue;  // triggers: true overlap only
                if (trigger && ra.body < 0 && rb.body < 0) continue;
                // The broadphase filtered by the layer of the body's object. A child collider can
                // be on another layer, so the pair is checked again with the colliders' own
                // layers.
                if (!owner->LayersCollide(ra.layer, rb.layer)) continue;
                currentPairs.push_back(PairKey(a, b, trigger));
            }
        }
        std::sort(currentPairs.begin(), currentPairs.end());
        // Several contact points of the same pair give the same key, so duplicates are removed to
        // get one notice per pair.
        currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end()), currentPairs.end());

        // Enter: in the current set only; exit: in the previous set only.
        size_t i = 0, j = 0;
        // Walks both sorted sets side by side. With current {5, 9} and previous {5, 7}, 5 is in
        // both and silent, 7 ended and 9 is new. Solid pairs report their start and not their end.
        while (i < currentPairs.size() || j < previousPairs.size()) {
            if (j >= previousPairs.size() || (i < currentPairs.size() && currentPairs[i] < previousPairs[j])) {
                uint64_t key = currentPairs[i++];
                QueueEvent(key, PairTrigger(key) ? TriggerEnter : CollisionEnter);
            } else if (i >= currentPairs.size() || previousPairs[j] < currentPairs[i]) {
                uint64_t key = previousPairs[j++];
                if (PairTrigger(key)) QueueEvent(key, TriggerExit);
            } else {
                ++i;
                ++j;
            }
        }
        previousPairs.swap(currentPairs);
    }

    HandleId BodyObjectOf(const ColliderRec& rec) const {
        if (rec.body < 0) return {};
        const BodyRec& b = bodies[size_t(rec.body)];
        return b.body ? b.body->GetGameObject().Handle() : HandleId{};
    }

    // Reads the collider records to capture what delivery needs, so it has to run before a record
    // is reset.
    void QueueEvent(uint64_t key, EventKind kind) {
        const ColliderRec& ra = colliders[size_t(PairA(key))];
        const ColliderRec& rb = colliders[size_t(PairB(key))];
        events.push_back({ra.collider, rb.collider, ra.handle, rb.handle, BodyObjectOf(ra), BodyObjectOf(rb), key, kind});
    }

    // Sends the exits of every pair the collider is part of and forgets them.
    void DropPairsOf(int slot) {
        size_t out = 0;
        for (size_t i = 0; i < previousPairs.size(); ++i) {
            uint64_t key = previousPairs[i];
            if (PairA(key) == slot || PairB(key) == slot) {
                if (PairTrigger(key)) QueueEvent(key, TriggerExit);
            } else {
                // Closes the gaps in place and keeps the order, which the merge in CollectPairs
                // and the search in Deliver depend on.
                previousPairs[out++] = key;
            }
        }
        previousPairs.resize(out);
    }

    // Passes a notice to the enabled components of one object. An inactive object hears nothing,
    // so when a collider goes because its object was switched off, the other side alone gets the
    // exit. The component count is read anew each round because a callback may change it.
    static void Notify(GameObject& object, Collider& other, EventKind kind) {
        if (!object.IsActiveInHierarchy()) return;
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (!c.IsEnabled()) continue;
            switch (kind) {
            case TriggerEnter: c.OnTriggerEnter(other); break;
            case TriggerExit: c.OnTriggerExit(other); break;
            case CollisionEnter: c.OnCollisionEnter(other); break;
            }
        }
    }

    // Works through the queue, including notices that callbacks add while it runs. Both colliders
    // hear of each other, and a collider's body object is told as well when it is a different
    // object.
    void Deliver() {
        if (delivering) return;
        delivering = true;
        for (size_t i = 0; i < events.size(); ++i) {
            // A copy, because a callback can queue more events and make the vector move its
            // contents.
            Event ev = events[i];
            if (HandleTable::Resolve(ev.ha) != ev.a || HandleTable::Resolve(ev.hb) != ev.b) continue;
            // An enter whose pair was dropped by an earlier notice (a collider switched off) is void.
            if (ev.kind != TriggerExit && !std::binary_search(previousPairs.begin(), previousPairs.end(), ev.key)) continue;
            for (int side = 0; side < 2; ++side) {
                Collider& self = side == 0 ? *ev.a : *ev.b;
                Collider& other = side == 0 ? *ev.b : *ev.a;
                // The first side's callbacks may have destroyed either collider, so both handles
                // are resolved again before the second side is told.
                if (HandleTable::Resolve(side == 0 ? ev.ha : ev.hb) != &self) continue;
                if (HandleTable::Resolve(side == 0 ? ev.hb : ev.ha) != &other) break;
                GameObject& object = self.GetGameObject();
                Notify(object, other, ev.kind);
                auto* bodyObject = static_cast<GameObject*>(HandleTable::Resolve(side == 0 ? ev.bodyObjectA : ev.bodyObjectB));
                if (bodyObject && bodyObject != &object && HandleTable::Resolve(side == 0 ? ev.hb : ev.ha) == &other)
                    Notify(*bodyObject, other, ev.kind);
            }
        }
        events.clear();
        delivering = false;
    }

    // ---- queries ----

    bool PassesFilter(int slot, LayerMask mask, bool includeTriggers) const {
        const ColliderRec& rec = colliders[size_t(slot)];
        if (!rec.collider) return false;
        if (rec.trigger && !includeTriggers) return false;
        return (Layers::Mask(rec.layer) & mask) != 0;
    }

    // Whether any collider of the entry could pass the query filter (skips the narrow phase).
    bool EntryPasses(const btCollisionObject* object, LayerMask mask, bool includeTriggers) const {
        int index = object->getUserIndex();
        if (index < 0) return false;
        // A body's children can sit on different layers, so one passing child is enough here and
        // the exact child is checked again on a hit.
        for (int slot : entries[size_t(index)].children)
            if (PassesFilter(slot, mask, includeTriggers)) return true;
        return false;
    }

    // Exact test of one primitive collider (box, sphere, capsule) against the query volume,
    // from the collider's current pose.
    static bool Touches(const Collider& c, const QueryVolume& q) {
        Vec3 position, scale;
        Quat rotation;
        c.WorldPose(position, rotation, scale);
        switch (c.Shape()) {
        case ColliderShape::Sphere: {
            float r = static_cast<const SphereCollider&>(c).Radius() * MaxOf(scale);
            // A segment with equal ends stands for the centre. Example with a query sphere of
            // radius 1 at the origin and a collider of radius 0.5 at (1.4, 0, 0): the centre is
            // 0.4 outside the query, and 0.16 is not above 0.25, so they touch.
            return SegmentDistance2(q, position, position) <= r * r;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            float r = cap.Radius() * std::max(scale.x, scale.z);
            // Half the distance between the cap centres. The capsule is treated as this line
            // thickened by its radius, so the test is whether the line comes within r of the query
            // volume.
            float halfLine = std::max(0.0f, cap.Height() * scale.y * 0.5f - r);
            Vec3 axis = rotation * Vec3(0, halfLine, 0);
            return SegmentDistance2(q, position - axis, position + axis) <= r * r;
        }
        case ColliderShape::Box: {
            Vec3 half = static_cast<const BoxCollider&>(c).Size() * scale * 0.5f;
            if (!q.sphere) return BoxesOverlap(q, position, rotation, half);
            // Moves the sphere's centre into the box frame and compares its distance to the box
            // with the radius, which avoids turning the box.
            Vec3 local = glm::inverse(rotation) * (q.centre - position);
            Vec3 d = local - glm::clamp(local, -half, half);
            return glm::dot(d, d) <= q.half.x * q.half.x;
        }
        case ColliderShape::ConvexMesh: return false;
        }
        return false;
    }

    // Collects the colliders touching a query volume in three stages: the broadphase trees give
    // candidate entries, box, sphere and capsule colliders are tested exactly by Touches, and
    // convex meshes go through Bullet's contact test. The Bullet shape and the volume have to
    // describe the same query.
    void Overlap(btConvexShape& shape, const btTransform& pose, const QueryVolume& volume, LayerMask mask,
                 bool includeTriggers, std::vector<Collider*>& out) {
        out.clear();
        queryObject.setCollisionShape(&shape);
        queryObject.setWorldTransform(pose);
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        struct Collect : btDbvt::ICollide {
            std::vector<int>* found;
            void Process(const btDbvtNode* leaf) override {
                auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
                int index = static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
                if (index >= 0) found->push_back(index);
            }
        } collect;
        candidates.clear();
        collect.found = &candidates;
        // The broadphase keeps its objects in two trees, recently moved and settled ones, and both
        // are searched. The shared stack avoids an allocation per query.
        for (btDbvt& set : broadphase.m_sets)
            if (set.m_root) set.collideTVNoStackAlloc(set.m_root, bounds, queryStack, collect);

        struct Contacts : btCollisionWorld::ContactResultCallback {
            Impl* impl;
            const Entry* entry;
            LayerMask mask;
            bool triggers;
            std::vector<Collider*>* out;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                     const btCollisionObjectWrapper* w1, int, int index1) override {
                if (cp.getDistance() > TouchDistance) return 0;
                bool queryIsFirst = w0->getCollisionObject() == &impl->queryObject;
                const btCollisionObjectWrapper* w = queryIsFirst ? w1 : w0;
                int index = queryIsFirst ? index1 : index0;
                if (index < 0) index = w->m_index;
                int slot = impl->ColliderAt(*entry, index);
                // Bullet tests the whole entry, so contacts with its other shapes turn up here as
                // well. Those were already decided by Touches, and just mesh colliders are added.
                if (slot >= 0 && impl->PassesFilter(slot, mask, triggers) &&
                    impl->colliders[size_t(slot)].collider->Shape() == ColliderShape::ConvexMesh)
                    out->push_back(impl->colliders[size_t(slot)].collider);
                return 0;
            }
        } contacts;
        contacts.impl = this;
        contacts.mask = mask;
        contacts.triggers = includeTriggers;
        contacts.out = &out;
        for (int index : candidates) {
            const Entry& e = entries[size_t(index)];
            bool needsMeshTest = false;
            for (int slot : e.children) {
                if (!PassesFilter(slot, mask, includeTriggers)) continue;
                Collider& c = *colliders[size_t(slot)].collider;
                if (c.Shape() == ColliderShape::ConvexMesh) needsMeshTest = true;
                else if (Touches(c, volume)) out.push_back(&c);
            }
            if (!needsMeshTest) continue;
            contacts.entry = &e;
            world.contactPairTest(&queryObject, e.object.get(), contacts);
        }
        // A mesh can be added once per contact point. Sorting by serial puts the duplicates side
        // by side for unique and makes the order independent of the trees.
        std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
};

// ---- the system ----

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<Impl>()) {
    // PairFilter reads layers through the owner, so it is set before anything can be added to the
    // world. The matrix starts with every layer colliding with every other.
    m_Impl->owner = this;
    std::fill(std::begin(m_Matrix), std::end(m_Matrix), 0xFFFFFFFFu);
    m_Impl->world.setGravity(ToBt(m_Gravity));
}

// Defined here because Impl has to be a complete type where the unique_ptr destroys it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* existing = world.GetSystem<PhysicsWorld>()) return *existing;
    return world.AddSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    m_Gravity = gravity;
    m_Impl->world.setGravity(ToBt(gravity));
    // The bodies opt out of Bullet's world gravity, so the new value reaches them through
    // ApplyBodyMode at the next Refresh, which also wakes the dynamic ones.
    for (size_t i = 0; i < m_Impl->bodies.size(); ++i)
        if (m_Impl->bodies[i].body) m_Impl->bodies[i].massDirty = true;
    m_Impl->topologyDirty = true;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
        Log::Error("SetLayerCollision: layer out of range ({}, {})", a, b);
        return;
    }
    // Both directions are written because LayersCollide reads a single row. Switching off 1 and 3
    // clears bit 3 in row 1 and bit 1 in row 3.
    auto set = [&](int x, int y) {
        if (collide) m_Matrix[x] |= 1u << y;
        else m_Matrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    RefilterPairs();
}

void PhysicsWorld::SetCollisionMatrix(const std::array<LayerMask, Layers::Count>& rows) {
    // An unchanged matrix returns early, as filtering again adds every live object to the world
    // anew. The rows are copied as given without mirroring, so the caller has to pass a symmetric
    // matrix for the order of two layers not to matter.
    if (std::equal(rows.begin(), rows.end(), std::begin(m_Matrix))) return;
    std::copy(rows.begin(), rows.end(), std::begin(m_Matrix));
    RefilterPairs();
}

void PhysicsWorld::RefilterPairs() {
    // Existing pairs were filtered with the old matrix: let the broadphase look again.
    for (auto& e : m_Impl->entries)
        if (e.live && e.object) m_Impl->CleanPairs(e);
    for (auto& e : m_Impl->entries)
        if (e.live && e.object) m_Impl->Readd(e);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return (m_Matrix[a] >> b) & 1u;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < Layers::Count ? m_Matrix[layer] : 0u;
}

// The order matters: the scan may flag rebuilds, Refresh carries them out, and the poses are then
// pushed into objects that are up to date.
void PhysicsWorld::SyncTransforms() {
    m_Impl->ScanChanges();
    m_Impl->Refresh();
    m_Impl->SyncPoses();
}

void PhysicsWorld::Step(float dt) {
    Impl& s = *m_Impl;
    SyncTransforms();
    // With 0 substeps Bullet takes dt as one single step and does not split or accumulate it. A dt
    // of 0 or less skips the simulation, while transforms are still synced and pairs still
    // collected.
    if (dt > 0) s.world.stepSimulation(dt, 0, dt);
    // Transforms are written before notices go out, so callbacks see the poses of this step.
    s.WriteBack();
    s.CollectPairs();
    s.Deliver();
}

void PhysicsWorld::OnFixedStep(World& world) { Step(world.GetTime().fixedDeltaTime); }

int PhysicsWorld::ColliderCount() const { return m_Impl->liveColliders; }
int PhysicsWorld::BodyCount() const { return m_Impl->liveBodies; }

// ---- queries ----

bool PhysicsWorld::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           bool includeTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Impl& s = *m_Impl;
    s.Refresh();
    float len = glm::length(direction);
    // A zero direction has no heading. The negated comparison also rejects a distance that is not
    // a number.
    if (len <= 1e-12f || !(maxDistance > 0)) return false;
    float distance = std::min(maxDistance, RayLimit);
    // Normalised so that hit fractions turn into world distances. Direction (0, 0, 2) with
    // distance 10 ends at z = 10, and a hit at fraction 0.25 is 2.5 away.
    Vec3 dir = direction / len;
    struct Collector : btCollisionWorld::RayResultCallback {
        Impl* impl;
        LayerMask mask;
        bool triggers;
        btVector3 from, to;
        float length;
        RaycastHit* nearest;
        std::vector<RaycastHit>* all;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->EntryPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_collisionObject->getUserIndex();
            if (index < 0) return m_closestHitFraction;
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            int slot = impl->ColliderAt(impl->entries[size_t(index)], child);
            if (slot < 0 || !impl->PassesFilter(slot, mask, triggers)) return m_closestHitFraction;
            // In nearest mode a hit that is no closer than the best so far is dropped. When
            // collecting, the closest fraction stays at 1 so that Bullet does not cut off the
            // shapes behind.
            if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            // hasHit tests this member, so it has to be set for the return value to be true.
            m_collisionObject = r.m_collisionObject;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.point = FromBt(from.lerp(to, r.m_hitFraction));
            hit.normal = glm::normalize(FromBt(normal));
            hit.distance = r.m_hitFraction * length;
            hit.collider = impl->colliders[size_t(slot)].collider;
            if (all) {
                all->push_back(hit);
                return m_closestHitFraction;  // keep going: every hit counts
            }
            *nearest = hit;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } cb;
    cb.impl = &s;
    cb.mask = mask;
    cb.triggers = includeTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * distance);
    cb.length = distance;
    cb.nearest = nearest;
    cb.all = all;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on large boxes
    s.world.rayTest(cb.from, cb.to, cb);
    return cb.hasHit();
}

bool PhysicsWorld::RayCast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, bool includeTriggers) {
    return CastRay(origin, direction, maxDistance, mask, includeTriggers, &hit, nullptr);
}

int PhysicsWorld::RayCastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, bool includeTriggers) {
    // Cleared before the cast, so a rejected ray leaves an empty list and not old hits. Hits at
    // equal distance are ordered by serial to keep the result repeatable.
    hits.clear();
    CastRay(origin, direction, maxDistance, mask, includeTriggers, nullptr, &hits);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->Serial() < b.collider->Serial();
    });
    return int(hits.size());
}

int PhysicsWorld::SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                                bool includeTriggers) {
    Impl& s = *m_Impl;
    s.Refresh();
    // Bullet's sphere gets a small minimum radius, while the exact tests use the real one with
    // negative values taken as 0. A radius of 0 thus tests a point against box, sphere and capsule
    // colliders.
    s.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    QueryVolume volume;
    volume.centre = center;
    volume.half = Vec3(std::max(radius, 0.0f));
    s.Overlap(s.querySphere, ToBt(center, Quat(1, 0, 0, 0)), volume, mask, includeTriggers, results);
    return int(results.size());
}

int PhysicsWorld::BoxOverlap(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::vector<Collider*>& results, LayerMask mask, bool includeTriggers) {
    Impl& s = *m_Impl;
    s.Refresh();
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    // Same margin rule as in BuildShape, so the reused query box keeps its outer size. Negative
    // half extents are taken as positive.
    float margin = std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z)));
    s.queryBox.setMargin(margin);
    s.queryBox.setImplicitShapeDimensions(ToBt(half - Vec3(margin)));
    QueryVolume volume;
    volume.sphere = false;
    volume.centre = center;
    volume.rotation = glm::normalize(rotation);
    volume.inverse = glm::inverse(volume.rotation);
    volume.half = glm::abs(halfExtents);
    s.Overlap(s.queryBox, ToBt(center, volume.rotation), volume, mask, includeTriggers, results);
    return int(results.size());
}

// ---- joints ----

void PhysicsWorld::AddJoint(Rigidbody& a, Rigidbody& b, const Vec3& worldPivot, JointKind kind, float swingDegrees,
                            float twistDegrees) {
    // Records the joint for the next Refresh, which can create the constraint once both bodies are
    // registered. The pivot is in world space and is converted then, so the bodies' simulated
    // poses at that time count.
    Impl::JointRec j;
    j.a = a.Handle();
    j.b = b.Handle();
    j.pivot = worldPivot;
    j.kind = kind;
    j.swing = swingDegrees;
    j.twist = twistDegrees;
    m_Impl->joints.push_back(std::move(j));
    m_Impl->topologyDirty = true;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
    Impl& s = *m_Impl;
    // A slot of 0 or more means the collider is already registered, which makes a second call
    // harmless. Registering fills the record and queues the slot; the Bullet shape and entry are
    // made by the next Refresh.
    if (c.m_Slot >= 0) return;
    int slot;
    if (!s.freeColliders.empty()) {
        slot = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        slot = int(s.colliders.size());
        s.colliders.emplace_back();
    }
    Impl::ColliderRec& rec = s.colliders[size_t(slot)];
    rec = Impl::ColliderRec{};
    rec.collider = &c;
    rec.handle = c.Handle();
    rec.layer = c.GetGameObject().Layer();
    // The serial is given once and kept when the collider is switched off and on again, so its
    // place in the result order does not change.
    if (c.m_Serial == 0) c.m_Serial = s.nextSerial++;
    c.m_Slot = slot;
    ++s.liveColliders;
    s.topologyDirty = true;
    s.pendingColliders.push_back(slot);
}

// The order is strict. Exits are queued while the record still names the collider and its body,
// the entry lets go of the shape before the reset destroys it, and delivery comes last, when
// callbacks find the tables consistent.
void PhysicsWorld::RemoveCollider(Collider& c) {
    Impl& s = *m_Impl;
    if (c.m_Slot < 0) return;
    int slot = c.m_Slot;
    s.DropPairsOf(slot);
    s.Detach(slot);
    Impl::ColliderRec& rec = s.colliders[size_t(slot)];
    if (rec.body >= 0 && s.bodies[size_t(rec.body)].body) s.bodies[size_t(rec.body)].massDirty = true;
    rec = Impl::ColliderRec{};
    s.freeColliders.push_back(slot);
    c.m_Slot = -1;
    --s.liveColliders;
    s.topologyDirty = true;
    s.Deliver();
}

// Flags the shape for a rebuild at the next step or query. Several changes in between may queue
// the slot repeatedly, but after the first Resolve the rest find nothing to do.
void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.m_Slot < 0) return;
    m_Impl->colliders[size_t(c.m_Slot)].dirty = true;
    m_Impl->topologyDirty = true;
    m_Impl->pendingColliders.push_back(c.m_Slot);
}

// Creates the Bullet body at once with an empty compound and puts it in the world. The next
// Refresh attaches its colliders and computes the real inertia, because massDirty and resolveAll
// are set.
void PhysicsWorld::AddBody(Rigidbody& b) {
    Impl& s = *m_Impl;
    if (b.m_Slot >= 0) return;
    int slot;
    if (!s.freeBodies.empty()) {
        slot = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        slot = int(s.bodies.size());
        s.bodies.emplace_back();
    }
    int index = s.NewEntry();
    Impl::Entry& e = s.entries[size_t(index)];
    e.body = slot;
    e.layer = b.GetGameObject().Layer();
    const Transform& t = b.GetTransform();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.compound.get());
    auto rigid = std::make_unique<btRigidBody>(info);
    // Keeps Bullet from applying the world's gravity when the body is added, which would overwrite
    // the per-body value set for UseGravity.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setWorldTransform(ToBt(t.Position(), t.Rotation()));
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    rigid->setUserIndex(index);
    rigid->setLinearVelocity(ToBt(b.m_PendingVelocity));
    rigid->setAngularVelocity(ToBt(b.m_PendingAngularVelocity));
    e.object = std::move(rigid);

    Impl::BodyRec& rec = s.bodies[size_t(slot)];
    rec = Impl::BodyRec{};
    // The record has to be complete before ApplyBodyMode below, which finds the Rigidbody through
    // it.
    rec.body = &b;
    rec.handle = b.Handle();
    rec.entry = index;
    rec.massDirty = true;
    b.m_Slot = slot;
    s.resolveAll = true;
    s.AddToWorld(e);
    // Velocities set before joining survive ApplyBodyMode's reset for dynamic bodies.
    s.ApplyBodyMode(*static_cast<btRigidBody*>(e.object.get()), e);
    if (!b.IsKinematic()) {
        auto* rigidBody = static_cast<btRigidBody*>(e.object.get());
        rigidBody->setLinearVelocity(ToBt(b.m_PendingVelocity) * rigidBody->getLinearFactor());
        rigidBody->setAngularVelocity(ToBt(b.m_PendingAngularVelocity) * rigidBody->getAngularFactor());
    }
    ++s.liveBodies;
    s.topologyDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    Impl& s = *m_Impl;
    if (b.m_Slot < 0) return;
    int slot = b.m_Slot;
    Impl::BodyRec& rec = s.bodies[size_t(slot)];
    if (btRigidBody* rigid = s.RigidOf(slot)) {
        // Saved so that a body switched off and on again carries on with the velocity it had;
        // AddBody reads these values.
        b.m_PendingVelocity = FromBt(rigid->getLinearVelocity());
        b.m_PendingAngularVelocity = FromBt(rigid->getAngularVelocity());
    }
    // Joints go before the entry is freed, as their constraints refer to the Bullet body that
    // FreeEntry destroys.
    s.RemoveJointsOf(b.Handle());
    for (size_t i = 0; i < s.colliders.size(); ++i) {
        Impl::ColliderRec& c = s.colliders[i];
        if (!c.collider || c.body != slot) continue;
        // Solid colliders and riding triggers are both taken out, and marked dirty so that the
        // next Refresh gives them a new owner or makes them static. This has to happen before
        // FreeEntry, or their records would name a freed entry.
        s.Detach(int(i));
        c.body = -1;
        c.dirty = true;
    }
    s.FreeEntry(rec.entry);
    s.resolveAll = true;
    rec = Impl::BodyRec{};
    s.freeBodies.push_back(slot);
    b.m_Slot = -1;
    --s.liveBodies;
    s.topologyDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
    if (b.m_Slot < 0) return;
    m_Impl->bodies[size_t(b.m_Slot)].massDirty = true;
    m_Impl->topologyDirty = true;
}

// ---- Rigidbody (its Bullet side lives here) ----

void Rigidbody::Awake() { m_Physics = &PhysicsWorld::Of(GetWorld()); }
void Rigidbody::OnEnable() {
    if (m_Physics) m_Physics->AddBody(*this);
}
void Rigidbody::OnDisable() {
    if (m_Physics) m_Physics->RemoveBody(*this);
}
void Rigidbody::OnDestroy() {
    // Covers a body that is destroyed while still registered; after OnDisable the slot is -1 and
    // nothing is left to do.
    if (m_Physics && m_Slot >= 0) m_Physics->RemoveBody(*this);
}

// The Bullet body, or nullptr while this component is not registered. The setters and getters
// below then fall back to the pending values, which AddBody applies later.
#define VENOM_RIGID (m_Physics && m_Slot >= 0 ? m_Physics->Get().RigidOf(m_Slot) : nullptr)

void Rigidbody::SetMass(float mass) {
    m_Mass = std::max(mass, 1e-4f);
    // The value reaches Bullet at the next Refresh and not at once, since the inertia has to be
    // recomputed and the body added again.
    if (m_Physics) m_Physics->BodyChanged(*this);
}
Vec3 Rigidbody::Velocity() const {
    if (btRigidBody* r = VENOM_RIGID) return FromBt(r->getLinearVelocity());
    return m_PendingVelocity;
}
void Rigidbody::SetVelocity(const Vec3& velocity) {
    m_PendingVelocity = velocity;
    if (btRigidBody* r = VENOM_RIGID; r && !m_IsKinematic) {
        // Bullet does not apply the axis factors to a velocity that is set directly, so frozen
        // axes are masked out here. Waking the body is needed because a sleeping one would not
        // move.
        r->setLinearVelocity(ToBt(velocity) * r->getLinearFactor());
        r->activate(true);
    }
}
Vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* r = VENOM_RIGID) return FromBt(r->getAngularVelocity());
    return m_PendingAngularVelocity;
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    m_PendingAngularVelocity = w;
    if (btRigidBody* r = VENOM_RIGID; r && !m_IsKinematic) {
        r->setAngularVelocity(ToBt(w) * r->getAngularFactor());
        r->activate(true);
    }
}
void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    if (btRigidBody* r = VENOM_RIGID) {
        // Written straight to Bullet, as gravity needs no rebuild. The body is woken so that one
        // at rest starts to fall when gravity comes on.
        r->setGravity(use && !m_IsKinematic ? ToBt(m_Physics->Gravity()) : btVector3(0, 0, 0));
        r->activate(true);
    }
}
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == m_IsKinematic) return;
    m_IsKinematic = kinematic;
    if (m_Physics) m_Physics->BodyChanged(*this);
}
void Rigidbody::SetDrag(float drag) {
    m_Drag = std::max(drag, 0.0f);
    if (m_Physics) m_Physics->BodyChanged(*this);
}
void Rigidbody::SetAngularDrag(float drag) {
    m_AngularDrag = std::max(drag, 0.0f);
    if (m_Physics) m_Physics->BodyChanged(*this);
}
void Rigidbody::SetConstraints(uint8_t bits) {
    m_Constraints = bits & FreezeAll;
    if (m_Physics) m_Physics->BodyChanged(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* r = VENOM_RIGID;
    if (m_IsKinematic) return;
    if (!r) {
        // Not simulated yet: impulses and velocity changes still count.
        if (mode == ForceMode::Impulse) m_PendingVelocity += force / m_Mass;
        else if (mode == ForceMode::VelocityChange) m_PendingVelocity += force;
        return;
    }
    r->activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: r->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it, so bodies of different mass gain
    // the same speed.
    case ForceMode::Acceleration: r->applyCentralForce(f * m_Mass); break;
    case ForceMode::Impulse: r->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: r->setLinearVelocity(r->getLinearVelocity() + f * r->getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* r = VENOM_RIGID;
    if (m_IsKinematic || !r) return;
    r->activate(true);
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: r->applyTorque(t); break;
    // Torque is inertia times angular acceleration, and Bullet stores the inverse of the inertia
    // in world space, so it is inverted back here.
    case ForceMode::Acceleration: r->applyTorque(r->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: r->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: r->setAngularVelocity(r->getAngularVelocity() + t * r->getAngularFactor()); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier, ForceMode mode) {
    Vec3 centre = GetTransform().Position();
    float distance = glm::length(centre - position);
    if (radius > 0 && distance > radius) return;
    // Lowering the source tilts the push upwards, while the falloff still uses the real distance.
    // With Up as +y, a blast at the origin, radius 4, modifier 4 and a body at (3, 0, 0), the
    // direction is (0.6, 0.8, 0) and the scale 0.25, so force 100 gives (15, 20, 0).
    Vec3 source = position - math::Up * upwardsModifier;
    Vec3 dir = math::SafeNormalize(centre - source);
    if (dir == Vec3(0)) dir = math::Up;
    // Falls off linearly to 0 at the radius. A radius of 0 or less means no limit and full
    // strength at any distance.
    float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* r = VENOM_RIGID) r->activate(true);
}
bool Rigidbody::IsSleeping() const {
    btRigidBody* r = VENOM_RIGID;
    return r && !m_IsKinematic && !r->isActive();
}
#undef VENOM_RIGID

// ---- helpers for the colliders ----

namespace detail {
// Finds the nearest hull point by running Bullet's distance algorithm between the hull and a
// sphere of radius 0 at p. Both p and the result are in the shape's frame with scale applied,
// which is why the points are scaled and p is not. Margins are 0 so that the distance is to the
// hull itself.
Vec3 ConvexClosestPoint(const std::vector<Vec3>& points, const Vec3& scale, const Vec3& p) {
    btConvexHullShape hull;
    for (const Vec3& q : points) hull.addPoint(ToBt(q * scale), false);
    hull.recalcLocalAabb();
    hull.setMargin(0);
    btSphereShape point(0);
    point.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&hull, &point, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA.setIdentity();
    input.m_transformB.setIdentity();
    input.m_transformB.setOrigin(ToBt(p));
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 1e-6f) return p;  // inside (or touching)
    // The collector reports the point on B (the query point) and the normal from A to B.
    return FromBt(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}
}  // namespace detail

void NameLayers(std::initializer_list<LayerName> names) {
    // Layers that are not listed keep the name they have.
    for (const LayerName& n : names) Layers::SetName(n.layer, n.name);
}

}  // namespace engine
