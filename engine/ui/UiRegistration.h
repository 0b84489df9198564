// Makes the interface components available to content files. An Image's "icon" field
// names a built-in icon sprite (Icons::Builtin()).
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace engine::ui {
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace engine::ui
