// Makes the navigation components available to content files.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterNavComponents(ComponentRegistry& registry);
}  // namespace engine
