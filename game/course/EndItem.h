// A numbered block of the end rows: it stands across the track past the end trigger with
// hit points (Value) and the row it stands in (Index). The attack form punches it down;
// a broken block pays EndItemReward money once and raises the saved HighScore to its row.
// The runner running into a block that still stands loses the level.
//
// Lives on the layer Target, 7 (the attack form's search layer), with a trigger collider; children
// "Num" (the value sign) and "AttackPoint" (where the fist aims).
#pragma once
#include "engine/core/Handle.h"
#include "game/tentacles/IAttack.h"
#include "game/course/TriggerItem.h"

namespace engine {
class WorldText;
}

namespace game {

class EndItem : public TriggerItem, public IAttack {
public:
    static constexpr float PunchSize = 0.1f;
    static constexpr float PunchTime = 0.15f;
    static constexpr float BreakEffectHeight = 2.0f;

    int Value = 0;  // hit points, shown as a plain number
    int Index = 0;  // the row of the end area the block stands in, counted from 0
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::GameObject> AttackPoint;

    void Awake() override;
    void Start() override;
    void RefreshUI();
    // Editing aid: finds "Num" again and shows Value with the gate sign rule.
    void RefreshData();

    // Collider off, object off, the "Boulder" effect, the reward and the high score.
    void Hide() override;
    void OnTrigger(engine::Component& other) override;

    void OnceAttack(engine::Transform* obj, float power) override;
    engine::Transform* GetAttackTarget(float power) override;
    bool CanAttack() override { return true; }
};

}  // namespace game
