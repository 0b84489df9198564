// The creature's guide arrow: turns its node toward the target at its own height every
// frame, and shows its "Pointer" child only while the target is farther than HideDistance
// (horizontally).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class LookAtArrow : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> Target;
    float HideDistance = 5.0f;
    engine::Transform* Pointer = nullptr;  // "Pointer"
    engine::Transform* Tra = nullptr;

    void Awake() override;
    void Update() override;
    void SetTarget(engine::Transform* target);
};

}  // namespace game
