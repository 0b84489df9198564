// A canvas in the scene that puts value labels on the ground: ShowTip takes a "WorldTip"
// from the effect pool (VFX) under the canvas's "Tip" child, at (pos.x, 0.1, pos.z), with
// its "Tip/Text" set to the value in the short number format (one decimal below 1000).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WorldCanvas : public engine::Component {
public:
    static constexpr const char* TipTemplate = "WorldTip";
    static inline WorldCanvas* Inst = nullptr;
    // Replaces the source of the labels (tests, tools). Unset: the effect pool, or without
    // one in the scene a fresh copy of "Effects/WorldTip" that removes itself.
    static inline std::function<engine::GameObject*(const char* templateName, engine::Transform* parent)> Spawn;

    engine::Transform* Tip = nullptr;  // child "Tip"

    void Awake() override;
    void OnDestroy() override;
    // Nothing when lv is 0. Returns the label shown (nullptr when none).
    engine::GameObject* ShowTip(const engine::Vec3& pos, float lv);
};

}  // namespace game
