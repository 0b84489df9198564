// Extra gravity for a physics body (the runner once it is thrown, a DNA strand in flight): at
// every physics step, while the body uses gravity, adds GravityScale as an acceleration, so
// the body falls with (1 + factor) times the world's gravity.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GravityControl : public engine::Component {
public:
    engine::Vec3 GravityScale{0};  // units per second², the world's gravity × the factor
    engine::WeakRef<engine::Rigidbody> rb;

    // factor: extra gravity as a multiple of the world's.
    void Init(float factor);
    void FixedUpdate() override;
};

}  // namespace game
