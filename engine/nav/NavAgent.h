// A navigation agent as a component: walks its object along the world's navigation mesh
// toward a destination, steering around other agents (a Detour crowd). The navigation
// system moves the object every frame after Update; moving the transform by hand
// teleports the agent (Warp does the same on purpose).
//
// Units: metres, seconds, degrees. Values may be changed at any time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

class NavMeshWorld;

// How carefully an agent steers around the others. Every level keeps agents apart
// (separation); the sampled avoidance looks ahead for collisions at a cost per agent and
// frame that grows with its level: Low tries 11 velocities, Medium 22, High 45. None
// (separation only) suits agents far from the camera.
enum class NavAvoidance : uint8_t { None, Low, Medium, High };

class NavAgent : public Component {
public:
    // Sets the goal (snapped to the mesh within a few metres). False when no mesh point
    // is near it; the agent then keeps its previous goal.
    bool SetDestination(const Vec3& target);
    const Vec3& Destination() const { return m_Destination; }
    bool HasDestination() const { return m_HasDestination; }
    void ResetPath();  // forgets the goal and stops

    float Speed() const { return m_Speed; }
    void SetSpeed(float metresPerSecond);
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float metresPerSecond2);
    float AngularSpeed() const { return m_AngularSpeed; }  // turning, degrees per second
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = std::max(0.0f, degreesPerSecond); }
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float metres) { m_StoppingDistance = std::max(0.0f, metres); }
    float Radius() const { return m_Radius; }
    void SetRadius(float metres);
    float Height() const { return m_Height; }
    void SetHeight(float metres);
    // Turns the object toward its motion (at AngularSpeed) while walking.
    bool updateRotation = true;

    NavAvoidance Avoidance() const { return m_Avoidance; }
    void SetAvoidance(NavAvoidance avoidance);

    // Stop keeps the goal and halts; resuming walks on to it.
    bool IsStopped() const { return m_IsStopped; }
    void SetStopped(bool stopped);

    // Path length still to walk (metres, along the corridor), 0 without a goal.
    float RemainingDistance() const;
    // The path to a new goal is computed during the next agent update; until then
    // RemainingDistance is the straight-line distance.
    bool IsPathPending() const;
    // Has a goal, its path is known, and it is within StoppingDistance of it (or 0.1 m
    // when that is 0).
    bool HasArrived() const;
    Vec3 Velocity() const;
    bool IsOnNavMesh() const { return m_Index >= 0; }
    // Places the agent at a mesh point near position. False when none is near.
    bool Warp(const Vec3& position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshWorld;
    NavMeshWorld* m_Nav = nullptr;
    int m_Index = -1;  // crowd agent index, -1 while off the mesh
    bool m_Registered = false;
    Vec3 m_Destination{0};
    Vec3 m_Written{0};  // position last written to the transform
    bool m_HasDestination = false;
    bool m_IsStopped = false;
    bool m_ParamsDirty = false;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    NavAvoidance m_Avoidance = NavAvoidance::Medium;
};

}  // namespace engine
