// Makes the level-end panels (FristFinishPanel, NextFinishPanel) and the pre-level offers
// (UpChangePanel, UpDoorPanel, AddYearPanel) NewLevelPanel and CapacityPanel available to content files, registers their openers by class name and installs the run controller's and the
// skin unlock panel's hand-overs to them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterLevelEndComponents(engine::ComponentRegistry& registry);
}
