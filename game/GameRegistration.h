// Everything content files can name: every engine and game module's component types,
// records and asset types. The game and the content checker both call this once at start.
#pragma once

namespace engine {
class ComponentRegistry;
class Resources;
}  // namespace engine

namespace game {
void RegisterAll(engine::ComponentRegistry& registry, engine::Resources& resources);
}  // namespace game
