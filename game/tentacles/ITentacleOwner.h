// What a walking tentacle asks of the body that owns it (the venom bodies and the rival
// bodies implement it beside their component base). A tentacle finds it on its Parent
// object; without one it plants under its slot and steps without a replacement.
#pragma once

#include "engine/core/Math.h"

namespace game {

class BaseTentacle;
class FootPoint;

class ITentacleOwner {
public:
    virtual ~ITentacleOwner() = default;

    // Where a fresh tentacle of the slot plants when it is given no position. The slot's
    // own position by default; a body on uneven ground drops it onto the ground.
    virtual engine::Vec3 GetFootPointPos(FootPoint& point);
    // The tentacle is stepping: drop it from the owner's list and arm a new one in the
    // same slot at once (planted under the slot). The old one returns to the pool itself.
    virtual void ReleaseTentacle(BaseTentacle& tentacle, int index, FootPoint* point) = 0;
};

}  // namespace game
