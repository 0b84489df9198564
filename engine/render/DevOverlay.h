// The developer overlay: a small panel of frame figures (frame time, draw calls, objects,
// heap allocations per frame) drawn on top of everything through a DrawList2D with the
// distance-field font. The application feeds the numbers it knows each frame.
#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <array>
#include <vector>

namespace engine {

struct DevOverlayFigures {
    float frameMs = 0.0f;       // wall-clock time of the last frame
    float averageMs = 0.0f;     // over the last second or so
    int objects = 0;
    long long allocations = -1; // heap allocations in the last frame; < 0: not counted
    RenderStats render;
    const char* gpu = "";
};

class DevOverlay {
public:
    explicit DevOverlay(FontPtr font);
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    void Toggle() { SetVisible(!m_Visible); }
    // Rebuilds the panel (empty while hidden). Does not allocate once warm.
    void Update(const DevOverlayFigures& figures);
    const DrawList2D& List() const { return m_List; }

private:
    FontPtr m_Font;
    DrawList2D m_List;
    std::vector<GlyphQuad> m_Quads;
    std::array<char, 512> m_Text{};
    bool m_Visible = false;
};

}  // namespace engine
