// The venom body's component types (RunVenom, AIPlayer, RunAI) with their editor fields,
// and the runner's body hooks (RunSeams: FindVenom, VenomInit, VenomMatchLevel,
// VenomPause, VenomRestore, VenomSelectSkin), installed by the same call.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterVenomComponents(engine::ComponentRegistry& registry);
// Points the runner's body hooks at RunVenom (also for tests that reset RunSeams).
void InstallVenomSeams();
}  // namespace game
