// Registers the tentacle rig's components with their editor fields, so prefabs and
// scenes can name them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterTentacleComponents(engine::ComponentRegistry& registry);
}
