// Switches a character rig from animated to simulated (its dead state). While alive it
// only remembers where its bones were at each fixed step; SwitchToDead gives every
// listed bone a rigid body (and a sphere collider when it has none), joins each bone
// loosely to its nearest listed ancestor, and starts every bone with the motion it had
// (the animated velocity of the last step), so a running figure falls forward.
//
// The rig's driver (an animator, a mover) must stop posing the bones: list it in
// disableOnDeath, or do it in onDeath. Both happen before the bodies are made.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace engine {

class Rigidbody;

class Ragdoll : public Component {
public:
    struct Bone {
        std::string path;     // below this object, "Hips/Spine"
        float mass = 1.0f;    // kg
        float radius = 0.1f;  // of the sphere collider added when the bone has none
    };

    std::vector<Bone> bones;
    std::vector<WeakRef<Component>> disableOnDeath;
    InplaceFunction<void(Ragdoll&)> onDeath;
    JointKind jointKind = JointKind::ConeTwist;
    float swingDegrees = 40.0f;
    float twistDegrees = 25.0f;

    void AddBone(std::string path, float mass = 1.0f, float radius = 0.1f) {
        bones.push_back({std::move(path), mass, radius});
    }
    // Idempotent; missing bone paths are logged once and skipped.
    void SwitchToDead();
    // The same, with every bone also given extra velocity (a hit's push), m/s.
    void SwitchToDead(const Vec3& extraVelocity);
    bool IsDead() const { return m_Dead; }
    // The body of bone i once dead, else nullptr.
    Rigidbody* BoneBody(int index) const;

    void Start() override;
    void FixedUpdate() override;

private:
    void ResolveBones();

    std::vector<WeakRef<GameObject>> m_Bones;  // parallel to bones; empty refs for missing paths
    std::vector<Vec3> m_Previous;
    std::vector<Vec3> m_Velocity;
    bool m_Resolved = false;
    bool m_Dead = false;
};

}  // namespace engine
