// The free world's component types for content files, the physics layer it names ("Player",
// the creature's), and what it plugs into the course's bullets and the free upgrade cards.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFreeComponents(engine::ComponentRegistry& registry);

}  // namespace game
