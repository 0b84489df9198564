/*
 * Changes single coordinates by reading the whole position vector, replacing a part and writing it
 * back, and turns and measures with the height left out.
 */
#include "game/foundation/SceneExtension.h"

#include <cmath>

namespace game {

void SceneExtension::SetActiveBetter(engine::GameObject* go, bool state) {
    if (go != nullptr && go->IsActiveSelf() != state) go->SetActive(state);
}

void SceneExtension::SetX(engine::Transform& trans, float x) {
    engine::Vec3 p = trans.Position();
    p.x = x;
    trans.SetPosition(p);
}

void SceneExtension::SetY(engine::Transform& trans, float y) {
    engine::Vec3 p = trans.Position();
    p.y = y;
    trans.SetPosition(p);
}

void SceneExtension::SetXZ(engine::Transform& trans, const engine::Vec3& p) {
    trans.SetPosition({p.x, trans.Position().y, p.z});
}

// Local coordinates are relative to the parent, so this height moves along with it, unlike the one
// SetY writes.
void SceneExtension::SetLocalY(engine::Transform& trans, float y) {
    engine::Vec3 p = trans.LocalPosition();
    p.y = y;
    trans.SetLocalPosition(p);
}

void SceneExtension::SetLocalZ(engine::Transform& trans, float z) {
    engine::Vec3 p = trans.LocalPosition();
    p.z = z;
    trans.SetLocalPosition(p);
}

void SceneExtension::LookAtXZ(engine::Transform& trans, const engine::Vec3& target) {
    engine::Vec3 p = trans.Position();
    // A target straight above or below gives a sum of 0, and the object then keeps its present
    // rotation.
    if (std::fabs(target.x - p.x) + std::fabs(target.z - p.z) < 1e-6f) return;  // no direction to turn to
    // Aiming at a point of equal height keeps the object from tilting.
    trans.LookAt({target.x, p.y, target.z});
}

float SceneExtension::DistanceXZ(const engine::Vec3& pos, const engine::Vec3& target) {
    float dx = pos.x - target.x, dz = pos.z - target.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace game
