// The end walls the runner breaks by running into them. EndWall shows a multiplier
// ("Value": "x1.5") and breaks into its "Fragment" with the "Spark" effect; as a treasure
// box (IsBox) it opens instead (its child-0 animator's "IsOpen") and pays 150 diamonds.
// Only the runner's own body (the physics layer Player, 9) breaks it. Wall is the plain wall: it
// keeps the reaction by kind, so a Num or Diamond wall breaks when the runner enters it.
#pragma once
#include "engine/core/Handle.h"
#include "game/course/TriggerItem.h"

namespace engine {
class Animator;
class WorldText;
}  // namespace engine

namespace game {

class EndWall : public TriggerItem {
public:
    static constexpr float BoxDiamonds = 150.0f;
    static constexpr float SparkHeight = 3.0f;

    float Multiple = 1.0f;  // the multiplier printed on the wall; only displayed
    bool IsBox = false;     // a treasure box instead of a wall
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::GameObject> Fragment;
    engine::WeakRef<engine::WorldText> Num;
    engine::WeakRef<engine::Animator> animator;

    // "x" followed by the multiplier in its shortest decimal form (1.5 -> "x1.5", 2 -> "x2").
    static std::string MultipleText(float multiple);

    void Awake() override;
    void Hide() override;  // collider off and the "CubeDoor" sound
    void OnTrigger(engine::Component& other) override;
};

class Wall : public TriggerItem {
public:
    engine::WeakRef<engine::GameObject> Model;
    engine::WeakRef<engine::GameObject> Fragment;

    void Awake() override;
    void Hide() override;  // collider off, "Model" hidden, "Fragment" shown
};

}  // namespace game
