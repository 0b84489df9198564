// Registers the tutorial's component types for content files.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterTutorialComponents(engine::ComponentRegistry& registry);
}
