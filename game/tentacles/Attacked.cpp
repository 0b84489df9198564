/*
 * Carries a captured object along with another node: SetFollow measures the gap once and Update
 * applies it again to the node's current position.
 */
#include "game/tentacles/Attacked.h"

#include "engine/physics/Collider.h"

namespace game {

void Attacked::Awake() {
    Tra = &GetTransform();
    Model = Tra->Find("Model");
    Collider = GetComponent<engine::Collider>();
    IsCaptured = false;
    Offset = engine::Vec3(0);
}

void Attacked::SetFollow(engine::Transform* tra) {
    TargetTra = tra ? &tra->GetGameObject() : nullptr;
    if (tra) {
        const engine::Vec3 own = GetTransform().Position(), other = tra->Position();
        // From x 3 with the node at x 1 the offset is 2; once the node reaches x 10 this object
        // stands at 12.
        Offset = engine::Vec3(own.x - other.x, 0.0f, own.z - other.z);
    }
}

void Attacked::Update() {
    engine::GameObject* target = TargetTra.Get();
    if (!target) return;
    engine::Transform& t = GetTransform();
    const engine::Vec3 p = target->GetTransform().Position();
    t.SetPosition(engine::Vec3(p.x + Offset.x, t.Position().y, p.z + Offset.z));
}

}  // namespace game
