// A simulated body as a component. Dynamic bodies are moved by the physics step, which
// writes their pose back to the object's transform after each step; kinematic bodies
// follow their object's transform (set it and the body goes there, pushing dynamic
// bodies on the way). Solid colliders on the object and its descendants (down to the
// next Rigidbody) are compounded into the body; triggers there report as this body.
//
// Units: metres, kilograms, seconds. Values set before the body is in the world are
// kept and applied when it joins. Bullet types never appear here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode : uint8_t {
    Force,           // newtons, spread over the step (mass matters)
    Acceleration,    // m/s², spread over the step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Bits of Rigidbody::Constraints: axes the simulation may not move or turn the body on.
enum RigidbodyConstraints : uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};

class Rigidbody : public Component {
public:
    float Mass() const { return m_Mass; }
    void SetMass(float mass);  // > 0
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    // Linear and angular drag: the fraction of speed lost per second is about drag × dt.
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    uint8_t Constraints() const { return m_Constraints; }
    void SetConstraints(uint8_t freezeBits);

    // Forces act on the centre (the object's origin). Ignored for kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to 0 at `radius` (0: no falloff,
    // no reach limit). The push comes from `upwardsModifier` metres below the position,
    // which lifts bodies as a ground blast does. Bodies beyond the radius are untouched.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_Physics = nullptr;
    int m_Slot = -1;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    uint8_t m_Constraints = FreezeNone;
    Vec3 m_PendingVelocity{0};         // until the body joins the world
    Vec3 m_PendingAngularVelocity{0};
};

}  // namespace engine
