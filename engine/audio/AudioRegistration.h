// Makes the audio components available to content files.
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterAudioComponents(ComponentRegistry& registry);
}  // namespace engine
