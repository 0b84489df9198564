// A pickup on the track: a Num pickup gives Level, a Diamond pickup gives money (the runner's
// Diamond number). Picked up once, when the runner enters it; optionally sweeps from side to
// side. The dead enemy drops one (its "Diamond" child).
#pragma once
#include "game/course/TriggerItem.h"

#include <string>

namespace game {

class Item : public TriggerItem {
public:
    static constexpr float MoveX = 2.0f;  // sweep from +MoveX to -MoveX

    int Value = 0;           // amount given
    bool IsMove = false;     // sweeps from side to side
    float MoveTime = 2.5f;   // seconds per sweep
    float Delayed = 0.0f;    // seconds before the sweep starts
    std::string EffectName;  // pool effect spawned where it is picked up

    void Start() override;
    void Hide() override;  // collider off, object off, then the reward by kind
};

}  // namespace game
