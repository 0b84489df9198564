// Makes the panels every scene may open (settings, loading, debug, the rewarded-video overlay
// and its diagnostics) available to content files with their openers by class name, and has
// the root install the run's and the course's panel interfaces (GameplayPanels) while it
// exists.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterCommonPanelComponents(engine::ComponentRegistry& registry);
}
