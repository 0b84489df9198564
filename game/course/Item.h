// A pickup on the track: a Num pickup gives Level, a Diamond pickup gives money (the runner's
// Diamond number). Picked up once, when the runner enters it; optionally sweeps from side to
// side. The dead enemy drops one (its "Diamond" child). A diamond flies to the money counter
// with a light haptic pulse and "EatDiamond"; a "Black" Num pickup plays one of the three
// "EatBlack" sounds. A Bomb is a pickup that also goes off ("Boom"); a HatItem shows a hat.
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

// A bomb on the track: a pickup (usually a Num one with a negative Value) that explodes.
class Bomb : public Item {
public:
    void Hide() override;  // as a pickup, then the sound "Boom"
};

// A hat floating over the track: one of the children of "Hats" is shown, a hat the player
// does not own yet (any hat once all are owned). Picked up once; nothing reads Index.
class HatItem : public TriggerItem {
public:
    int Index = -1;  // the hat shown

    void Awake() override;
    void Hide() override;  // collider off, object off
};

}  // namespace game
