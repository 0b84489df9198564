// Track surfaces that move. ConveyerBelt: while the runner is on it, its target speed is
// its default speed × SpeedMultiple (restored on leaving); the belt's "Plane" texture
// scrolls forwards on a slowing belt (FX +1) and backwards on a speeding one. Plane: a
// stretched track decoration whose arrows ("Cube/Cube") and belt pattern
// ("Cube/Conveyer-Belt_01") keep their size, the pattern scrolling.
#pragma once
#include "engine/core/Handle.h"
#include "game/course/TriggerItem.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ConveyerBelt : public TriggerItem {
public:
    float SpeedMultiple = 1.0f;
    float TimeValue = 0;  // texture scroll offset
    engine::WeakRef<engine::MeshRenderer> Plane;  // the belt's surface ("Plane")
    int FX = -1;          // +1 when SpeedMultiple < 1, else -1

    ConveyerBelt() { ItemType = TriggerType::Speed; }

    void Awake() override;
    void Start() override;  // FX again, for a belt whose multiple was set after creation
    void Update() override;
    void Hide() override {}  // the belt stays
    void OnTrigger(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;
};

class Plane : public engine::Component {
public:
    static constexpr float ScrollSpeed = 2.0f;  // texture units per second

    engine::WeakRef<engine::MeshRenderer> Renderer;       // "Cube/Cube": the arrows
    engine::WeakRef<engine::MeshRenderer> Conveyer_Belt;  // "Cube/Conveyer-Belt_01"
    float TimeValue = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace game
