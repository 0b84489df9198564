// The creature's nest. While the creature (layer "Player") stands in its trigger volume the
// load is unloaded, oldest first: 0.5 s after it arrives, one person every 0.1 s flies from
// the creature's head into "EnterPoint" (0.5 s) and pays MeatNum x 5 diamonds on arrival.
// Leaving stops the unloading with the rest still carried. Children: "Model" (Animator,
// bool "IsPlay" while unloading), "EnterPoint".
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameConfigurations.h"

namespace engine {
class Animator;
}

namespace game {

class VenomBase : public engine::Component {
public:
    static constexpr int DiamondsPerMeat = 5;

    engine::Transform* EnterPoint = nullptr;
    engine::RoutineId iDoSomething;
    engine::Animator* animator = nullptr;
    engine::Transform* Model = nullptr;

    void Awake() override;
    void OnTriggerEnter(engine::Component& other) override;
    void OnTriggerExit(engine::Component& other) override;

    void ShowPeopleDeath(const AIData& data);

private:
    engine::Routine IReleaseResources();
    static bool IsCreature(engine::Component& other);
    void SetPlay(bool on);
};

}  // namespace game
