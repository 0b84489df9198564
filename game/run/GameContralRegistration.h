// The level controller's component type, and its hooks into the runner, the gates and the
// main panel (RunSeams::RunLevelPlayer, CourseSeams::LevelDoors and LevelFinish,
// MainPanelSeams::StartPlay, UIRoot::IsRunLevelLoaded), which all answer through
// GameContral::Inst.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterGameContralComponents(engine::ComponentRegistry& registry);
// Installs the hooks alone (tests that clear them).
void InstallGameContralHooks();
}  // namespace game
