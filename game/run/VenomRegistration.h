// The venom body's component types (RunVenom, AIPlayer, RunAI) with their editor fields.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterVenomComponents(engine::ComponentRegistry& registry);
}  // namespace game
