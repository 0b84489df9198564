/*
 * Keeps a cached glyph layout for text in the world and registers text and billboards with the
 * RenderSystem while they are enabled. Setters that affect the layout only mark it dirty; the work
 * happens when Layout is next called with a usable font.
 */
#include "engine/render/WorldText.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void WorldText::SetText(std::string_view text) {
    if (text == m_Text) return;
    m_Text.assign(text);
    m_Dirty = true;
}

// Leaves the cached layout valid, since the quads are stored per em and do not depend on this
// size.
void WorldText::SetSize(float worldUnits) { m_Size = std::max(0.0f, worldUnits); }

void WorldText::SetAlignment(HorizontalAlign align) {
    if (align != m_Align) m_Dirty = true;
    m_Align = align;
}

void WorldText::SetFont(FontPtr font) {
    m_Font = std::move(font);
    m_Dirty = true;
}

const std::vector<GlyphQuad>& WorldText::Layout(Font* fallback) {
    Font* font = m_Font ? m_Font.get() : fallback;
    if (!font) {
        m_Quads.clear();
        return m_Quads;
    }
    // The font is compared too, because a different fallback may be passed without any setter
    // having run.
    if (!m_Dirty && font == m_LaidOutWith) return m_Quads;
    // Laid out at the font's base size in pixels, then scaled to one unit per em.
    float px = font->BaseSize();
    TextLayoutSettings settings;
    settings.horizontal = m_Align;
    settings.wrap = false;
    TextMetrics metrics;
    LayoutText(*font, m_Text, px, Color::White(), settings, m_Quads, &metrics);
    // With an unbounded box the layout already aligns around x = 0; centre vertically.
    for (GlyphQuad& q : m_Quads) {
        // With a base size of 48 and a text height of 48, y = 0 becomes -0.5 and y = 48 becomes
        // 0.5.
        q.min = (q.min - Vec2(0, metrics.size.y * 0.5f)) / px;
        q.max = (q.max - Vec2(0, metrics.size.y * 0.5f)) / px;
    }
    m_AtlasVersion = font->Atlas().version;
    m_LaidOutWith = font;
    m_Dirty = false;
    return m_Quads;
}

void WorldText::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
}

void WorldText::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

void Billboard::OnEnable() {
    m_System = GetWorld().GetSystem<RenderSystem>();
    if (m_System) m_System->Register(*this);
}

void Billboard::OnDisable() {
    if (m_System) m_System->Unregister(*this);
}

}  // namespace engine
