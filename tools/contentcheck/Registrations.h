// The one list of registration functions the checker runs, so it knows every component,
// record and asset type the program knows.
#pragma once

namespace engine {
class ComponentRegistry;
class Resources;
}  // namespace engine

namespace contentcheck {
void RegisterEverything(engine::ComponentRegistry& registry, engine::Resources& resources);
}
