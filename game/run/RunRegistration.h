// The run module's component types and enums, with their editor fields.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
// Also installs the effect and sound hooks of RunSeams (InstallRunEffectHooks; hooks
// already set are kept).
void RegisterRunComponents(engine::ComponentRegistry& registry);
void InstallRunEffectHooks();
}  // namespace game
