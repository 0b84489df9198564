// The game's panes in the developer inspector (--dev, F3): "Tables", the configuration
// tables as loaded from GameConfigurations.bin and the content record ResourcesConfig, and
// "Saved", the saved records (PlayerInfo, GameData) as they stand in memory, in the form
// the save store holds. Read-only views.
#pragma once

namespace engine {
class Inspector;
}

namespace game {

void AddGameInspectorPanes(engine::Inspector& inspector);

}  // namespace game
