// Makes the interface components available to content files. An Image's "icon" field
// names a built-in icon sprite (Icons::Builtin()).
#pragma once

namespace engine {
class ComponentRegistry;
class Resources;
}

namespace engine::ui {
void RegisterUiComponents(ComponentRegistry& registry);
// Sprites whose texture is not a generated atlas (a PNG icon under resources/) load their
// image from the resources `source` answers at the time of the first draw of that path.
void RegisterUiTextures(Resources& (*source)());
}  // namespace engine::ui
