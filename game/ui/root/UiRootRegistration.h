// Makes the interface root, the panels of this folder's siblings (settings, loading,
// debug, the rewarded-video overlay and diagnostics) and the labels available to content
// files, and registers their openers by class name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterUiRootComponents(engine::ComponentRegistry& registry);
}
