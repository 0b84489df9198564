// Makes the interface root and its parts (the raycaster, the custom button) available to
// content files; RegisterPanel does the same for a panel class of a library above, with its
// opener by class name.
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/root/UIRoot.h"

namespace game {

void RegisterUiRootComponents(engine::ComponentRegistry& registry);

template <typename T>
void RegisterPanel(engine::ComponentRegistry& registry) {
    registry.Register<T>(T::ClassName);
    UIRoot::RegisterOpener(T::ClassName, [](UIRoot& root) { root.Add<T>(); });
}

}  // namespace game
