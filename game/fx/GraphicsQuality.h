// The player's graphics quality, saved as PlayerInfo::Quality ("auto", "low" or "high"; the
// settings panel changes it), handed to the renderer: at the start of each frame, when it
// differs from what was handed last. A quality from the command line wins for the run and
// leaves the saved one alone. A saved value that is none of the three reads as "auto".
#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderSystem.h"

#include <optional>
#include <string_view>

namespace game {

class GraphicsQuality : public engine::WorldSystem {
public:
    int Order() const override { return -900; }
    void OnFrameBegin(engine::World& world) override;

    // The command line's choice (nullopt: the saved setting).
    void SetOverride(std::optional<engine::RenderQuality> quality) { m_Override = quality; }
    // The quality for a saved text.
    static engine::RenderQuality FromSaved(std::string_view saved);
    // The next of auto, low, high (the settings panel's button steps through them).
    static engine::RenderQuality Next(engine::RenderQuality quality);

private:
    std::optional<engine::RenderQuality> m_Override;
    std::optional<engine::RenderQuality> m_Applied;
};

}  // namespace game
