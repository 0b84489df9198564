// The ads-and-analytics components content files may name.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {
void RegisterAdsComponents(engine::ComponentRegistry& registry);
}  // namespace game
