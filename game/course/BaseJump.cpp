/*
 * Turns a pad contact into one Jump call on the course runner, with a force worked out from H;
 * without a runner the pad is still used up.
 */
#include "game/course/BaseJump.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/course/CourseHost.h"
#include "game/foundation/Const.h"

#include <cmath>

namespace game {

// With h 2.5 and a scaled gravity of 20, the root is 10 and the result 810. h must not be
// negative, or the root is not a number. Without a physics world -9.81 stands in for gravity.
float BaseJump::GetPower(float h) const {
    const engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    float gravityY = physics ? physics->Gravity().y : -9.81f;
    return std::sqrt(2.0f * h * std::abs(gravityY * Const::PlayerGravityScale)) * 50.0f * 1.62f;
}

void BaseJump::OnTrigger(engine::Component& other) {
    (void)other;
    Hide();
    if (ICourseRunner* runner = CourseRunner()) runner->Jump(GetPower(H), Foward);
}

void Trampoline::OnTrigger(engine::Component& other) {
    BaseJump::OnTrigger(other);
    // Grows from whatever height scale the pad has now, so the spring shows only if it starts off
    // squashed.
    if (engine::Transform* pad = GetTransform().GetChild(0))
        engine::TweenSystem::Of(GetWorld()).ScaleY(*pad, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
}

}  // namespace game
