// The run module's component types and enums, with their editor fields.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterRunComponents(engine::ComponentRegistry& registry);
}  // namespace game
