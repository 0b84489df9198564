#include "tools/contentcheck/Registrations.h"

#include "game/GameRegistration.h"

namespace contentcheck {

// The same registrations the game makes at start-up.
void RegisterEverything(engine::ComponentRegistry& registry, engine::Resources& resources) {
    game::RegisterAll(registry, resources);
}

}  // namespace contentcheck
