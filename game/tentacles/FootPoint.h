// A slot on a body under which one walking tentacle is planted. The tentacle steps when
// the slot has moved farther than MaxDistance x Const::PlayerScale (horizontally) from
// its plant point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class FootPoint : public engine::Component {
public:
    float MaxDistance = 4.5f;  // scene units; spread by a uniform [-1, 1] once, at creation

    engine::Vec3 Pos() const;  // world position of the slot

    void Awake() override;
};

}  // namespace game
