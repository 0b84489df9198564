// Makes the labels (tips, follow tips, world canvas, red points, the level tip, localised
// text) available to content files.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterLabelComponents(engine::ComponentRegistry& registry);
}
