// The course module's component types and enums, with their editor fields.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterCourseComponents(engine::ComponentRegistry& registry);
}  // namespace game
