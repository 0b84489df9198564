/*
 * Picks random points around a marker and switches the world's time scale.
 */
#include "game/fx/SmallComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

engine::Vec3 DebugShowPoint::Pos() const { return GetTransform().Position(); }

engine::Vec3 DebugShowPoint::GetRandomPos() {
    engine::Random& random = GetWorld().GetRandom();
    // Separate statements fix the order of the two draws, keeping seeded results repeatable.
    float a = random.Range(-W, W);
    float b = random.Range(-W, W);
    return Pos() + engine::Vec3(a, 0, b);
}

void SlowmoToggler::Slowmo(bool slowmo) { GetWorld().GetTime().timeScale = slowmo ? SlowScale : 1.0f; }

}  // namespace game
