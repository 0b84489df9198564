/*
 * Awake adds to the distance already set, so the default 4.5 becomes 3.5 to 5.5.
 */
#include "game/tentacles/FootPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

engine::Vec3 FootPoint::Pos() const { return GetTransform().Position(); }

void FootPoint::Awake() { MaxDistance += GetWorld().GetRandom().Range(-1.0f, 1.0f); }

}  // namespace game
