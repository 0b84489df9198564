/*
 * Picks the wanted quality each frame, with the override ahead of the saved record and Auto when
 * neither exists, and calls the renderer only on a change.
 */
#include "game/fx/GraphicsQuality.h"

#include "engine/core/World.h"
#include "game/foundation/DataContral.h"
#include "game/foundation/SaveRecords.h"

namespace game {

engine::RenderQuality GraphicsQuality::FromSaved(std::string_view saved) {
    engine::RenderQuality q = engine::RenderQuality::Auto;
    // The result is not checked: q starts as Auto and stays so unless the parser writes it.
    engine::ParseQuality(saved, q);
    return q;
}

engine::RenderQuality GraphicsQuality::Next(engine::RenderQuality quality) {
    switch (quality) {
        case engine::RenderQuality::Auto: return engine::RenderQuality::Low;
        case engine::RenderQuality::Low: return engine::RenderQuality::High;
        case engine::RenderQuality::High: break;
    }
    return engine::RenderQuality::Auto;
}

void GraphicsQuality::OnFrameBegin(engine::World& world) {
    engine::RenderQuality wanted = engine::RenderQuality::Auto;
    if (m_Override) wanted = *m_Override;
    else if (DataContral::playerData) wanted = FromSaved(DataContral::playerData->Quality);
    // m_Applied starts empty, so the first frame never matches, even for Auto.
    if (m_Applied == wanted) return;
    auto* render = world.GetSystem<engine::RenderSystem>();
    // m_Applied is left alone here, so the next frame tries again.
    if (render == nullptr) return;
    render->SetQuality(wanted);
    m_Applied = wanted;
}

}  // namespace game
