// The boot's components content files may name: GameSupport, S0, LoadScene, SwitchScene,
// OfflineControl.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterBootComponents(engine::ComponentRegistry& registry);
}  // namespace game
