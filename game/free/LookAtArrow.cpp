/*
 * Keeps a node facing a weakly held target on the horizontal plane and hides its pointer child
 * nearby; once the target is gone, heading and visibility stay as they were.
 */
#include "game/free/LookAtArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {

void LookAtArrow::Awake() {
    Tra = &GetTransform();
    Pointer = Tra->Find("Pointer");
}

void LookAtArrow::SetTarget(engine::Transform* target) {
    Target = target ? engine::WeakRef<engine::GameObject>(target->GetGameObject()) : engine::WeakRef<engine::GameObject>();
}

void LookAtArrow::Update() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    const engine::Vec3 own = Tra->Position();
    engine::Vec3 goal = target->GetTransform().Position();
    goal.y = own.y;
    const engine::Vec3 d = goal - own;
    // A target straight above or below leaves no horizontal direction to face, so the old heading
    // stays.
    if (d.x * d.x + d.z * d.z > 1e-8f) Tra->SetForward(d);
    const bool show = std::hypot(d.x, d.z) > HideDistance;
    if (Pointer && Pointer->GetGameObject().IsActiveSelf() != show) Pointer->GetGameObject().SetActive(show);
}

}  // namespace game
