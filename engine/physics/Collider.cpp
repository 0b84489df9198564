/*
 * Connects colliders to the physics world and answers bounds and closest-point queries from the
 * current transform. The base class turns the transform into a pose and an absolute scale, lets
 * the concrete shape work in its own unrotated frame, and carries the answer back to world space.
 * Setters store a value and then report the change, which reaches the physics world only while the
 * collider holds a slot there. Awake must run before the enable and disable callbacks have any
 * effect, since it fetches the world pointer they test.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {
// Closest point of the convex hull of `points` (already scaled) to p; in PhysicsWorld.cpp.
Vec3 ConvexClosestPoint(const std::vector<Vec3>& points, const Vec3& scale, const Vec3& p);
}  // namespace detail

void Collider::Awake() { m_Physics = &PhysicsWorld::Of(GetWorld()); }
void Collider::OnEnable() {
    if (m_Physics) m_Physics->AddCollider(*this);
}
void Collider::OnDisable() {
    if (m_Physics) m_Physics->RemoveCollider(*this);
}
void Collider::OnDestroy() {
    // A collider that has already left the table has slot -1 and is not removed a second time.
    if (m_Physics && m_Slot >= 0) m_Physics->RemoveCollider(*this);
}

void Collider::MarkShapeDirty() {
    // Constructors reach this through SetTrigger before a physics world is known; the test makes
    // that call harmless.
    if (m_Physics && m_Slot >= 0) m_Physics->ColliderChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_IsTrigger) return;
    m_IsTrigger = trigger;
    MarkShapeDirty();
}

void Collider::SetCenter(const Vec3& center) {
    m_Center = center;
    MarkShapeDirty();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Just one body is examined: if it is switched off the result is nullptr, and no further
    // ancestor is tried.
    Rigidbody* body = GetGameObject().GetComponentInParent<Rigidbody>();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
    const Transform& t = GetTransform();
    // Mirrored objects have negative scale; the absolute value keeps sizes positive.
    scale = glm::abs(t.LossyScale());
    rotation = t.Rotation();
    // The centre offset is scaled first and then rotated, as it is given in local units.
    position = t.Position() + rotation * (m_Center * scale);
}

Bounds Collider::WorldBounds() const {
    Vec3 position, scale;
    Quat rotation;
    WorldPose(position, rotation, scale);
    Bounds local = LocalBounds(scale);
    // Extents of a rotated box: the absolute rotation matrix applied to the half size.
    Mat3 m = glm::mat3_cast(rotation);
    // Without absolute values opposite signs would cancel: a cube with half size 1 turned 45
    // degrees about y needs an x extent of 0.707 + 0.707 = 1.414, not 0.
    Mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    Vec3 centre = position + rotation * local.Center();
    Vec3 extents = a * local.Extents();
    return Bounds(centre, extents * 2.0f);
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    Vec3 position, scale;
    Quat rotation;
    WorldPose(position, rotation, scale);
    // Only translation and rotation are undone, so distances stay in world units; the shape
    // applies the scale to its own sizes.
    Vec3 local = glm::inverse(rotation) * (point - position);
    return position + rotation * LocalClosestPoint(local, scale);
}

// ---- box ----

void BoxCollider::SetSize(const Vec3& size) {
    m_Size = glm::max(size, Vec3(0));
    MarkShapeDirty();
}
Vec3 BoxCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
    Vec3 half = m_Size * scale * 0.5f;
    return glm::clamp(p, -half, half);
}
Bounds BoxCollider::LocalBounds(const Vec3& scale) const {
    Vec3 half = m_Size * scale * 0.5f;
    return Bounds(Vec3(0), half * 2.0f);
}

// ---- sphere ----

void SphereCollider::SetRadius(float radius) {
    m_Radius = std::max(radius, 0.0f);
    MarkShapeDirty();
}
static float MaxComponent(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }
Vec3 SphereCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
    // The largest axis scale keeps the shape round: radius 0.5 with scale (1, 3, 2) gives 1.5.
    float r = m_Radius * MaxComponent(scale);
    float d = glm::length(p);
    // For a non-negative radius, a point at the centre takes the first branch, so the division
    // never sees zero.
    return d <= r ? p : p * (r / d);
}
Bounds SphereCollider::LocalBounds(const Vec3& scale) const {
    float r = m_Radius * MaxComponent(scale);
    return Bounds(Vec3(0), Vec3(2 * r));
}

// ---- capsule ----

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = std::max(radius, 0.0f);
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float height) {
    m_Height = std::max(height, 0.0f);
    MarkShapeDirty();
}
Vec3 CapsuleCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
    float r = m_Radius * std::max(scale.x, scale.z);
    // Half the length of the segment between the cap centres; it drops to 0 when the height is
    // below the diameter, leaving a sphere.
    float halfLine = std::max(0.0f, m_Height * scale.y * 0.5f - r);
    Vec3 axisPoint(0, std::clamp(p.y, -halfLine, halfLine), 0);
    Vec3 d = p - axisPoint;
    float len = glm::length(d);
    // With radius 0.5, height 2 and unit scale, halfLine is 0.5; the point (2, 0.25, 0) has axis
    // point (0, 0.25, 0) and moves to (0.5, 0.25, 0).
    return len <= r ? p : axisPoint + d * (r / len);
}
Bounds CapsuleCollider::LocalBounds(const Vec3& scale) const {
    float r = m_Radius * std::max(scale.x, scale.z);
    float halfHeight = std::max(r, m_Height * scale.y * 0.5f);
    return Bounds(Vec3(0), Vec3(2 * r, 2 * halfHeight, 2 * r));
}

// ---- convex mesh ----

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    m_Points = std::move(points);
    MarkShapeDirty();
}
Vec3 MeshCollider::LocalClosestPoint(const Vec3& p, const Vec3& scale) const {
    // With no points there is no hull, so the shape's own origin is the answer.
    if (m_Points.empty()) return Vec3(0);
    return detail::ConvexClosestPoint(m_Points, scale, p);
}
Bounds MeshCollider::LocalBounds(const Vec3& scale) const {
    if (m_Points.empty()) return {};
    // Starts with zero size at the first point, so the box grows from the hull's own points.
    Bounds b(m_Points[0] * scale, Vec3(0));
    for (const Vec3& p : m_Points) b.Encapsulate(p * scale);
    return b;
}

}  // namespace engine
