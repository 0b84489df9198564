/*
 * Holds an object's local position, rotation and scale and derives its world values through the
 * parent chain on demand. Setters store local values and mark the subtree dirty; world getters go
 * through UpdateWorld, which refreshes the ancestors first and caches the result. World-space
 * setters convert into the parent's space, so the local values remain the single source. SetParent
 * keeps the child lists, the scene's roots and the owner's m_Scene in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

void Transform::MarkDirty() {
    // Stopping here relies on UpdateWorld cleaning a parent before its child: a clean transform
    // then never sits below a dirty one.
    if (m_Dirty) return;  // children of a dirty transform are dirty already
    m_Dirty = true;
    for (Transform* child : m_Children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!m_Dirty) return;
    if (m_Parent) {
        // Asking the parent for its matrix recurses up to the root, so stale ancestors are
        // refreshed first.
        m_World = WorldMatrixUnder(m_Parent->LocalToWorldMatrix(), m_LocalPosition, m_LocalRotation, m_LocalScale);
        // The rotation is composed from quaternions because scale in the matrix would distort one
        // read back from it.
        m_WorldRotation = glm::normalize(m_Parent->Rotation() * m_LocalRotation);
    } else {
        m_World = math::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
    // The inverse is only marked stale; WorldToLocalMatrix rebuilds it when asked, so a moving
    // transform does not pay for it otherwise.
    m_InverseValid = false;
}

Mat4 Transform::WorldMatrixUnder(const Mat4& parentWorld, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return parentWorld * math::TRS(position, rotation, scale);
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_LocalPosition = p;
    m_Dirty = false;  // force the walk below to reach every child
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // Keeps the quaternion at unit length, since rounding errors from repeated products would
    // otherwise show up as scale in the matrix.
    m_LocalRotation = glm::normalize(q);
    m_Dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    m_LocalScale = s;
    m_Dirty = false;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    m_LocalPosition = p;
    m_LocalRotation = glm::normalize(q);
    m_Dirty = false;
    MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return m_World;
}

Mat4 Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    if (!m_InverseValid) {
        m_WorldInverse = glm::inverse(m_World);
        m_InverseValid = true;
    }
    return m_WorldInverse;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

Quat Transform::Rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = m_LocalScale;
    // Multiplies axis by axis without regard to rotation, so below a rotated, unevenly scaled
    // parent the result is an approximation.
    for (Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // (2, 0, 0).
    SetLocalPosition(m_Parent ? Vec3(m_Parent->WorldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for local: a parent yaw of 90 and a wanted yaw of 120 leave a
    // local yaw of 30.
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

// w = 0 leaves out the translation, while rotation and scale still apply.
Vec3 Transform::TransformVector(const Vec3& local) const { return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f)); }

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    if (worldSpace) SetPosition(Position() + delta);
    else SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat r = math::EulerDegrees(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) SetRotation(r * Rotation());
    else SetLocalRotation(m_LocalRotation * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: (0, 0, 1) taken 90 degrees about +y around the origin moves
    // to (1, 0, 0). The next line turns the object by the same amount, so it keeps its facing
    // relative to the point.
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // A cycle would make the walks up the parent chain endless. IsChildOf also counts the
    // transform itself, so it cannot become its own parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", m_Owner->Name(),
                   parent->m_Owner->Name());
        return;
    }
    // The world values are read while the old parent is still linked, because they depend on that
    // chain.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();

    // Fetched before detaching, since RemoveRoot clears the owner's m_Scene.
    Scene* scene = m_Owner->GetScene();
    if (m_Parent) m_Parent->RemoveChild(this);
    else if (scene) scene->RemoveRoot(*m_Owner);
    m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(this);
        m_Owner->m_Scene = nullptr;
    } else if (scene) {
        // A detached child becomes a root of the scene it was in, or of the active scene when it
        // had none.
        scene->AddRoot(*m_Owner);
    } else {
        m_Owner->GetWorld().ActiveScene().AddRoot(*m_Owner);
    }

    if (worldPositionStays) {
        Quat parentRot = parent ? parent->Rotation() : Quat(1, 0, 0, 0);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
        m_LocalRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        m_LocalPosition = parent ? Vec3(parent->WorldToLocalMatrix() * Vec4(worldPos, 1.0f)) : worldPos;
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; an axis the parent
        // scales to 0 gets 0 instead of a division by zero.
        m_LocalScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    // The new parent changes the world matrix even when the local values stay, so the subtree is
    // marked in both cases. Clearing the flag first gets MarkDirty past its early return.
    m_Dirty = false;
    MarkDirty();
    m_Owner->GetWorld().RefreshActive(*m_Owner);
}

void Transform::RemoveChild(Transform* child) { std::erase(m_Children, child); }

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < int(m_Children.size()) ? m_Children[size_t(index)] : nullptr;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* siblings = m_Parent ? &m_Parent->m_Children : nullptr;
    if (siblings) {
        for (size_t i = 0; i < siblings->size(); ++i)
            if ((*siblings)[i] == this) return int(i);
        return 0;
    }
    if (Scene* scene = m_Owner->GetScene()) {
        const auto& roots = scene->Roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == m_Owner) return int(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (m_Parent) {
        auto& siblings = m_Parent->m_Children;
        std::erase(siblings, this);
        // Clamped after the removal, so index is the place in the final list: moving A to 1 in [A,
        // B, C] gives [B, A, C].
        index = std::clamp(index, 0, int(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    } else if (Scene* scene = m_Owner->GetScene()) {
        // RemoveRoot clears m_Scene and AddRoot sets it again, so the two calls belong together.
        scene->RemoveRoot(*m_Owner);
        scene->AddRoot(*m_Owner, index);
    }
}

// 1 << 30 lies beyond any real list, so it is clamped to the end among siblings and appended among
// roots.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first live match at each level and does not go back to a later sibling of the same
// name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_Children)
            if (child->m_Owner->Name() == part && !child->m_Owner->IsDestroying()) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Searches depth first: a child and everything below it come before the next sibling, and the
// transform itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : m_Children) {
        if (child->m_Owner->Name() == name) return child;
        if (Transform* t = child->FindDeep(name)) return t;
    }
    return nullptr;
}

// Each SetParent call takes the child out of m_Children, which ends the loop. Working from the
// back avoids shifting the vector and adds the children to the roots in reverse order.
void Transform::DetachChildren() {
    while (!m_Children.empty()) m_Children.back()->SetParent(nullptr, true);
}

}  // namespace engine
