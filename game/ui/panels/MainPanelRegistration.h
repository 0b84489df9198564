// Makes the main panel and the upgrade cards (BaseItemCom, FreeItemCom, EvolutionItemCom)
// available to content files, and registers the main panel's opener by class name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterMainPanelComponents(engine::ComponentRegistry& registry);
}
