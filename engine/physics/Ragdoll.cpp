/*
 * Samples the bones of a living rig at each fixed step and, on death, turns them into jointed
 * rigid bodies. ResolveBones finds the objects and prepares their components, FixedUpdate
 * refreshes m_Velocity, and SwitchToDead launches the bodies with it before joining them. The
 * arrays bones, m_Bones, m_Previous and m_Velocity share one index, so bones must keep its order
 * and length once resolved.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

void Ragdoll::ResolveBones() {
    m_Resolved = true;
    m_Bones.clear();
    m_Bones.reserve(bones.size());
    for (const Bone& bone : bones) {
        Transform* t = GetTransform().Find(bone.path);
        if (!t) Log::Error("Ragdoll on '{}': no bone at '{}'", Name(), bone.path);
        // A missing path still takes an entry, an empty reference, so later bones keep their
        // index.
        m_Bones.emplace_back(t ? &t->GetGameObject() : nullptr);
    }
    m_Previous.assign(bones.size(), Vec3(0));
    m_Velocity.assign(bones.size(), Vec3(0));
    // Each bone's collider and body are made now, switched off, so the death itself only
    // switches them on and adds nothing to the objects.
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        GameObject* g = m_Bones[i].Get();
        if (!g) continue;
        // Seeding with the present position keeps the first FixedUpdate from measuring a jump from
        // the origin.
        m_Previous[i] = g->GetTransform().Position();
        if (!g->GetComponent<Collider>()) g->AddComponent<SphereCollider>(bones[i].radius).SetEnabled(false);
        if (!g->GetComponent<Rigidbody>()) g->AddComponent<Rigidbody>().SetEnabled(false);
    }
}

void Ragdoll::Start() {
    if (!m_Resolved) ResolveBones();
}

void Ragdoll::FixedUpdate() {
    if (m_Dead) return;
    if (!m_Resolved) ResolveBones();
    float dt = GetWorld().GetTime().fixedDeltaTime;
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        GameObject* g = m_Bones[i].Get();
        if (!g) continue;
        Vec3 p = g->GetTransform().Position();
        // A bone that moved 0.1 m in a step of 0.02 s gets 5 m/s.
        m_Velocity[i] = (p - m_Previous[i]) / dt;
        m_Previous[i] = p;
    }
}

void Ragdoll::SwitchToDead() { SwitchToDead(Vec3(0)); }

void Ragdoll::SwitchToDead(const Vec3& extraVelocity) {
    if (m_Dead) return;
    // Set before onDeath runs, so a callback that calls SwitchToDead again returns at once.
    m_Dead = true;
    // Death can come before Start. The sampled velocities are then zero, and bones start with only
    // the carried and extra velocity.
    if (!m_Resolved) ResolveBones();
    for (WeakRef<Component>& c : disableOnDeath)
        if (Component* component = c.Get()) component->SetEnabled(false);
    if (onDeath) onDeath(*this);

    // The character's own body (if any) moves the whole rig: its velocity carries over.
    Vec3 carried(0);
    if (Rigidbody* owner = GetGameObject().GetComponentInParent<Rigidbody>()) carried = owner->Velocity();

    for (size_t i = 0; i < m_Bones.size(); ++i) {
        GameObject* g = m_Bones[i].Get();
        if (!g) continue;
        if (Collider* collider = g->GetComponent<Collider>()) collider->SetEnabled(true);
        Rigidbody* body = g->GetComponent<Rigidbody>();
        if (!body) continue;
        body->SetEnabled(true);
        body->SetKinematic(false);
        body->SetMass(bones[i].mass);
        body->SetVelocity(m_Velocity[i] + carried + extraVelocity);
    }
    // Each bone hangs from its nearest listed ancestor.
    PhysicsWorld& physics = PhysicsWorld::Of(GetWorld());
    // A second pass, because a bone's ancestor may come later in the list and its body must be set
    // up before the two are joined.
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        GameObject* g = m_Bones[i].Get();
        if (!g) continue;
        // With Hips and Hips/Spine/Chest listed but not Hips/Spine, the walk up from Chest passes
        // Spine and joins Chest to Hips. A bone with no listed ancestor gets no joint.
        for (Transform* up = g->GetTransform().Parent(); up; up = up->Parent()) {
            auto it = std::find_if(m_Bones.begin(), m_Bones.end(),
                                   [up](const WeakRef<GameObject>& b) { return b.Get() == &up->GetGameObject(); });
            if (it == m_Bones.end()) continue;
            Rigidbody* parentBody = it->Get()->GetComponent<Rigidbody>();
            Rigidbody* body = g->GetComponent<Rigidbody>();
            if (parentBody && body)
                physics.AddJoint(*parentBody, *body, g->GetTransform().Position(), jointKind, swingDegrees, twistDegrees);
            break;
        }
    }
}

Rigidbody* Ragdoll::BoneBody(int index) const {
    // Bodies can exist, switched off, while the rig is alive; the m_Dead test hides them until the
    // switch.
    if (!m_Dead || index < 0 || size_t(index) >= m_Bones.size()) return nullptr;
    GameObject* g = m_Bones[size_t(index)].Get();
    return g ? g->GetComponent<Rigidbody>() : nullptr;
}

}  // namespace engine
