// Makes the render components and meshes available to content files. Meshes are assets
// (".mesh.json": a built-in shape with its sizes, or vertex data).
#pragma once

namespace engine {
class ComponentRegistry;
class Resources;
void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterRenderAssetTypes(Resources& resources);
}  // namespace engine
