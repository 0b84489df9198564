/*
 * Pushes a body with a fixed extra acceleration, doing nothing until Init has found one.
 */
#include "game/fx/GravityControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GravityControl::Init(float factor) {
    // Captured once: later changes to world gravity are ignored until Init runs again.
    GravityScale = engine::PhysicsWorld::Of(GetWorld()).Gravity() * factor;
    rb = GetComponent<engine::Rigidbody>();
}

void GravityControl::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body && body->UseGravity()) body->AddForce(GravityScale, engine::ForceMode::Acceleration);
}

}  // namespace game
