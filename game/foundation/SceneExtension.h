// Static conveniences on scene objects: activation without redundant work, single
// coordinates of positions, turning and distances in the horizontal (x, z) plane.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class SceneExtension {
public:
    SceneExtension() = delete;
    // Sets the object's own active flag only when it differs (no-op for nullptr).
    static void SetActiveBetter(engine::GameObject* go, bool state);
    static void SetX(engine::Transform& trans, float x);
    static void SetY(engine::Transform& trans, float y);
    static void SetXZ(engine::Transform& trans, const engine::Vec3& p);  // keeps y
    static void SetLocalY(engine::Transform& trans, float y);
    static void SetLocalZ(engine::Transform& trans, float z);
    // Turns about the vertical axis only, toward (target.x, own y, target.z).
    static void LookAtXZ(engine::Transform& trans, const engine::Vec3& target);
    static float DistanceXZ(const engine::Vec3& pos, const engine::Vec3& target);
};

}  // namespace game
