/*
 * Moves its object towards a followed object's position plus an offset, and holds still while
 * IsStop is set or the target is gone.
 */
#include "game/run/CameraFollow.h"

#include "engine/core/GameObject.h"

namespace game {

void CameraFollow::Awake() { inst = this; }

void CameraFollow::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void CameraFollow::FixedUpdate() {
    if (IsStop) return;
    engine::GameObject* target = player.Get();
    if (!target) return;
    engine::Transform& t = GetTransform();
    engine::Vec3 goal = target->GetTransform().Position() + offset;
    // Smoothing halves the remaining gap: 8 units become 4, then 2.
    t.SetPosition(smooth ? t.Position() + (goal - t.Position()) * 0.5f : goal);
}

}  // namespace game
