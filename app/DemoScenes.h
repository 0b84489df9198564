// Scenes built in code for trying the engine before the content pipeline provides real
// ones: "RenderTest" shows lit and unlit meshes on a bright ground, the glossy dark body
// with a violet rim and its skinned tentacles, world text, gate panes and particles.
#pragma once

namespace engine {
class World;
}

namespace app {
void RegisterDemoScenes(engine::World& world);
}
