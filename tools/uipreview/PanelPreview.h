// Game panels for the preview: the interface root built from its template in the content
// folder, with one panel opened by class name ("SettingPanel", "LoadPanel", ...) or one
// template instantiated under it ("UI/Tips/LevelTip"), over default player records.
#pragma once
#include "engine/core/World.h"

#include <string>

namespace uipreview {

// Returns false with a message when the content or the panel cannot be made.
bool BuildPanelPreview(engine::World& world, const std::string& contentDir, const std::string& name, std::string& error);
// Frames to run before drawing (lets tweens of the panel settle).
void SettlePanelPreview(engine::World& world, const std::string& name);

}  // namespace uipreview
