// The level controller's component type.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterGameContralComponents(engine::ComponentRegistry& registry);
}  // namespace game
