// Registers the effect-pool and small components with the component registry (their editor
// fields and enums) and their animation-event methods with engine::AnimMethods.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterFxComponents(engine::ComponentRegistry& registry);
void RegisterFxAnimMethods();  // RegisterFxComponents calls it
}  // namespace game
