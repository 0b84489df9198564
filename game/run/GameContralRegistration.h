// The level controller's component type, and its hooks into the gates, the main panel, the
// interface root and the rival bodies (CourseSeams::LevelDoors and LevelFinish,
// MainPanelSeams::StartPlay, UIRoot::IsRunLevelLoaded, GameContralSeams' rival and people
// hooks, RunVenom::RefreshAITipState), which answer through GameContral::Inst. The runner
// hook RunSeams::RunLevelPlayer is installed by the controller itself when it is created,
// so scenes without a controller keep their own.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterGameContralComponents(engine::ComponentRegistry& registry);
// Installs the hooks alone (tests that clear them).
void InstallGameContralHooks();
}  // namespace game
