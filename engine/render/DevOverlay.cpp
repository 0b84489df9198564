/*
 * Formats the frame's figures into a fixed text buffer, lays them out as glyph quads, and records
 * a dark panel with the text over it. Each update starts from a cleared list, so a hidden overlay
 * or one without a font leaves nothing to draw.
 */
#include "engine/render/DevOverlay.h"

#include <cstdio>

namespace engine {

DevOverlay::DevOverlay(FontPtr font) : m_Font(std::move(font)) {
    m_Quads.reserve(512);
    if (m_Font) m_Font->Prewarm();
}

void DevOverlay::SetVisible(bool visible) {
    m_Visible = visible;
    if (!visible) m_List.Clear();
}

void DevOverlay::Update(const DevOverlayFigures& f) {
    m_List.Clear();
    if (!m_Visible || !m_Font) return;
    char allocs[32];
    if (f.allocations >= 0) std::snprintf(allocs, sizeof allocs, "%lld", f.allocations);
    else std::snprintf(allocs, sizeof allocs, "n/a");
    int n = std::snprintf(m_Text.data(), m_Text.size(),
                          "frame %.2f ms (avg %.2f)\ndraw calls %d  tris %d\nobjects %d  drawn %d  culled %d\n"
                          "particles %d  allocs/frame %s\n%s",
                          double(f.frameMs), double(f.averageMs), f.render.drawCalls, f.render.triangles, f.objects,
                          f.render.objectsDrawn, f.render.objectsCulled, f.render.particles, allocs, f.gpu);
    // snprintf returns the length it wanted, not what fitted, and a negative value on error; the
    // clamp gives at most 511 characters, or none.
    std::string_view text(m_Text.data(), size_t(std::clamp(n, 0, int(m_Text.size()) - 1)));
    const float size = 15.0f;
    TextLayoutSettings settings;
    settings.wrap = false;
    TextMetrics metrics;
    LayoutText(*m_Font, text, size, Color(0.85f, 1.0f, 0.85f), settings, m_Quads, &metrics);
    const Vec2 origin(8, 8), pad(6, 4);
    // The panel goes first because list order is draw order.
    m_List.SetState(nullptr, Fill2D::Texture, Clip2D{});
    m_List.AddQuad(origin, origin + metrics.size + pad * 2.0f, Vec2(0), Vec2(1), Color(0, 0, 0, 0.6f));
    // With a spread of 8 and base size 60, 8 * 15 / 60 = 2, so the softness is 0.125.
    m_List.SetState(&m_Font->Atlas(), Fill2D::DistanceField, Clip2D{}, 0.5f / (m_Font->DistanceSpread() * size / m_Font->BaseSize()) * 0.5f);
    for (const GlyphQuad& q : m_Quads)
        m_List.AddQuad(origin + pad + q.min, origin + pad + q.max, Vec2(q.uv.x, q.uv.y), Vec2(q.uv.z, q.uv.w), q.color);
}

}  // namespace engine
