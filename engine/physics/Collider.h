// Collision shapes as components: box, sphere, capsule (along local y) and convex mesh.
// A collider is solid (bodies bounce off it) or a trigger (it only reports enter and exit
// notices). A collider on an object or on a descendant of an object with a Rigidbody
// becomes part of that body; without one it is a static collider that follows its
// object's transform. Sizes are in the object's local units (scaled by its lossy scale)
// and may be changed at any time; the physics world picks the change up at its next
// step or query. Switching the component off removes it from the world and sends
// trigger exits for what it was touching. The body a collider belongs to is looked up
// again when the collider or any body is switched on or off (not on re-parenting alone).
//
// Bullet types never appear here: the physics world keeps the native shape and object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Bounds.h"

#include <vector>

namespace engine {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, ConvexMesh };

class Collider : public Component {
public:
    ColliderShape Shape() const { return m_Shape; }

    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in local units.
    const Vec3& Center() const { return m_Center; }
    void SetCenter(const Vec3& center);

    // The body this collider belongs to (on its object or the nearest ancestor), or
    // nullptr for a static collider. Valid while the collider is in the world.
    Rigidbody* AttachedRigidbody() const;
    // Axis-aligned box around the shape in world space (from the current transform).
    Bounds WorldBounds() const;
    // The point of the shape nearest to `point` (world space); `point` itself when it is
    // inside.
    Vec3 ClosestPoint(const Vec3& point) const;
    // Creation order within the physics world: the stable order of overlap results.
    uint32_t Serial() const { return m_Serial; }

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderShape shape) : m_Shape(shape) {}
    void MarkShapeDirty();
    // The shape's pose in world space without scale, and the scale to apply to sizes.
    void WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
    // Closest point and bounds in the shape's own scaled frame (centre at origin).
    virtual Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const = 0;
    virtual Bounds LocalBounds(const Vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_Physics = nullptr;
    int m_Slot = -1;          // index in the physics world's collider table, -1 when out
    uint32_t m_Serial = 0;
    ColliderShape m_Shape;
    bool m_IsTrigger = false;
    Vec3 m_Center{0};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(const Vec3& size, bool trigger = false) : Collider(ColliderShape::Box), m_Size(size) { SetTrigger(trigger); }
    const Vec3& Size() const { return m_Size; }  // full edge lengths
    void SetSize(const Vec3& size);

protected:
    Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    Vec3 m_Size{1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, bool trigger = false) : Collider(ColliderShape::Sphere), m_Radius(radius) { SetTrigger(trigger); }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

protected:
    Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    float m_Radius = 0.5f;
};

// A capsule standing along the object's local y axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    CapsuleCollider(float radius, float height, bool trigger = false)
        : Collider(ColliderShape::Capsule), m_Radius(radius), m_Height(height) { SetTrigger(trigger); }
    float Radius() const { return m_Radius; }
    float Height() const { return m_Height; }
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
};

// The convex hull of a set of points (local units). Concave input is wrapped by its hull.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::ConvexMesh) {}
    explicit MeshCollider(std::vector<Vec3> points, bool trigger = false)
        : Collider(ColliderShape::ConvexMesh), m_Points(std::move(points)) { SetTrigger(trigger); }
    const std::vector<Vec3>& Points() const { return m_Points; }
    void SetPoints(std::vector<Vec3> points);

protected:
    Vec3 LocalClosestPoint(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    std::vector<Vec3> m_Points;
};

}  // namespace engine
