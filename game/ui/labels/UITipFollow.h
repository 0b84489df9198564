// Keeps an interface element over a scene point or a scene object: late in every frame
// (after the object moved) and once in each Init, its canvas position is the point's
// UIRoot::GetUIPos.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class UITipFollow : public engine::Component {
public:
    engine::Transform* Tra = nullptr;           // its own transform
    engine::Vec3 TargetPos{0};
    engine::WeakRef<engine::GameObject> Target;  // followed object (its transform), or none
    engine::Vec3 Offset{0};

    void Awake() override;
    void LateUpdate() override;

    // Follows a fixed scene point.
    void Init(const engine::Vec3& targetPos);
    // Follows an object, offset in world units.
    void Init(engine::Transform* obj, const engine::Vec3& offset);

private:
    void Follow();
};

}  // namespace game
