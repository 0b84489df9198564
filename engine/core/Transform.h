// Placement of an object in its tree: local position, rotation and scale, with the world
// values derived (and cached until the object or an ancestor moves). A Transform is
// embedded in its GameObject and lives exactly as long; hierarchy edits go through it.
#pragma once

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_Owner; }

    // Local values, relative to the parent.
    const Vec3& LocalPosition() const { return m_LocalPosition; }
    const Quat& LocalRotation() const { return m_LocalRotation; }
    const Vec3& LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return math::ToEulerDegrees(m_LocalRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::EulerDegrees(degrees)); }
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // World values.
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 EulerAngles() const { return math::ToEulerDegrees(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::EulerDegrees(degrees)); }

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    void SetForward(const Vec3& forward) { SetRotation(math::LookRotation(forward)); }

    const Mat4& LocalToWorldMatrix() const;
    // The world matrix a child with these local values has under a parent whose world
    // matrix is given: exactly what the child computes for itself, for code that works out
    // a placement ahead of (or without) the transforms.
    static Mat4 WorldMatrixUnder(const Mat4& parentWorld, const Vec3& position, const Quat& rotation, const Vec3& scale);
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
    Vec3 TransformVector(const Vec3& local) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Turns +z toward target, keeping +y as close to worldUp as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::Up);

    // Hierarchy.
    Transform* Parent() const { return m_Parent; }
    Transform& Root();
    // Re-parents (nullptr: to the scene root). worldPositionStays keeps the world placement.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(m_Children.size()); }
    // Room for this many children, so parenting up to that many allocates nothing (for
    // objects that take pooled children in play).
    void ReserveChildren(int count) { m_Children.reserve(size_t(count > 0 ? count : 0)); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return m_Children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Descendant by a path of names separated by '/' ("Root/Close"), exact match, first
    // matching child at each step; nullptr when any step is missing.
    Transform* Find(std::string_view path) const;
    Transform* FindDeep(std::string_view name) const;  // depth-first, excluding itself
    void DetachChildren();

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void RemoveChild(Transform* child);

    GameObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPosition{0};
    Quat m_LocalRotation{1, 0, 0, 0};
    Vec3 m_LocalScale{1};
    mutable Mat4 m_World{1.0f};
    mutable Quat m_WorldRotation{1, 0, 0, 0};
    mutable Mat4 m_WorldInverse{1.0f};  // of m_World, made on first use after each change
    mutable bool m_Dirty = true;
    mutable bool m_InverseValid = false;
};

}  // namespace engine
