// Keeps an interface element over a scene point or a scene object: late in every frame
// (after the object moved) and once in each Init, its canvas position is the point's
// UIRoot::GetUIPos.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {
class GameObject;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

class UITipFollow : public engine::Component {
public:
    engine::Transform* Tra = nullptr;           // its own transform
    engine::Vec3 TargetPos{0};
    engine::WeakRef<engine::GameObject> Target;  // followed object (its transform), or none
    engine::Vec3 Offset{0};
    // Interface it stays above while they are shown (buttons along the bottom of the screen):
    // a point seen lower puts the tip just over the highest of them.
    std::array<const engine::ui::RectTransform*, 2> KeepAbove{};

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
