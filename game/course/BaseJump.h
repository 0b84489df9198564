// Jump pads: a pad launches the runner once (its collider goes off on first contact) with a
// vertical force that reaches the height H under the runner's scaled gravity, and an extra
// forward speed Foward that decays over a second. A Trampoline also springs its child 0 back
// to full height.
#pragma once
#include "game/course/TriggerItem.h"

namespace game {

class BaseJump : public TriggerItem {
public:
    float H = 0;       // jump height, units
    float Foward = 0;  // extra forward speed at launch, units per second

    void OnTrigger(engine::Component& other) override;
    // √(2 h |gravity y × PlayerGravityScale|) × 50 × 1.62: the force, spread over one physics
    // step of 1/50 s, that gives the speed reaching h, scaled by the runner's feel factor.
    float GetPower(float h) const;
};

class Trampoline : public BaseJump {
public:
    void OnTrigger(engine::Component& other) override;
};

}  // namespace game
