// Makes the animation components available to content files.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace engine
