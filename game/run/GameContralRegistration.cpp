/*
 * Makes the level controller known to the component registry by name, exposing its play time and
 * boss flag as named fields.
 */
#include "game/run/GameContralRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/run/GameContral.h"

namespace game {

void RegisterGameContralComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameContral>("GameContral")
        .Field("PlayTime", &GameContral::PlayTime)
        .Field("IsBossLevel", &GameContral::IsBossLevel);
}

}  // namespace game
