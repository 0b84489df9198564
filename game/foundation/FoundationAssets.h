// Makes the foundation's content records loadable through engine::Resources:
// "Config/ResourcesConfig" (content/resources/Config/ResourcesConfig.config.json).
#pragma once

namespace engine {
class Resources;
}

namespace game {
void RegisterFoundationAssetTypes(engine::Resources& resources);
}  // namespace game
