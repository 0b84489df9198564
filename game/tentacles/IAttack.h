// The attack-target contract: what the attack form's arms punch. Implemented by gates and
// by the other targets placed along the track; the attack form asks GetAttackTarget once
// per punch and then lands the hit with OnceAttack.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class IAttack {
public:
    virtual ~IAttack() = default;
    // One hit of strength `power`; `obj` is a node, and the attack form passes nullptr.
    virtual void OnceAttack(engine::Transform* obj, float power) = 0;
    // The node the arm aims at for the next hit; may change the target's state.
    virtual engine::Transform* GetAttackTarget(float power) = 0;
    // Whether the target may be chosen now.
    virtual bool CanAttack() = 0;
};

}  // namespace game
