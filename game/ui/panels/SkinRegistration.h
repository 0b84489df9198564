// Makes the skin screens and cards (SkinRoot, SkinPanel, SkinItemCom and the four unlock
// panels) available to content files, registers their openers by class name and opens
// the skin screen from the main panel's skin button.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterSkinComponents(engine::ComponentRegistry& registry);
}
