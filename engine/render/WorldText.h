// Text placed in the world (number signs, labels over objects), drawn with a distance-field
// font so it stays crisp at any distance. The layout is cached and redone only when the
// text or its settings change. Faces the camera when `billboard` is set, otherwise lies in
// the object's xy plane reading along +x (seen from -z, the way a camera looks down +z).
#pragma once

#include "engine/core/Component.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <vector>

namespace engine {

class RenderSystem;
template <typename T> class RenderList;

class WorldText : public Component {
public:
    const std::string& Text() const { return m_Text; }
    void SetText(std::string_view text);
    float Size() const { return m_Size; }
    void SetSize(float worldUnits);  // height of one em in world units
    HorizontalAlign Alignment() const { return m_Align; }
    void SetAlignment(HorizontalAlign align);
    // nullptr: the RenderSystem's default font.
    void SetFont(FontPtr font);
    const FontPtr& GetFont() const { return m_Font; }

    Color color = Color::White();
    float outlineWidth = 0.0f;  // distance units, 0 to about 0.4
    Color outlineColor = Color::Black();
    bool billboard = false;

    // The glyph quads laid out at 1 unit per em (x right, y down from the text's centre
    // line), redone only when something changed. Empty without a font.
    const std::vector<GlyphQuad>& Layout(Font* fallback);
    Font* LayoutFont() const { return m_LaidOutWith; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<WorldText>;
    friend class RenderSystem;
    std::string m_Text;
    float m_Size = 1.0f;
    HorizontalAlign m_Align = HorizontalAlign::Center;
    FontPtr m_Font;
    std::vector<GlyphQuad> m_Quads;
    Font* m_LaidOutWith = nullptr;
    uint64_t m_AtlasVersion = 0;
    bool m_Dirty = true;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

// A textured, coloured quad: facing the camera (glows, markers, impostors) or, with
// faceCamera off, lying in the object's xy plane like a sprite in the world.
class Billboard : public Component {
public:
    std::string texture;      // texture resource path, "" for plain colour
    Color color = Color::White();
    Vec2 size{1, 1};          // world units
    Vec4 uvRect{0, 0, 1, 1};  // u0, v0, u1, v1 of the texture (v down)
    bool additive = false;
    bool faceCamera = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderList<Billboard>;
    friend class RenderSystem;
    RenderSystem* m_System = nullptr;
    int m_RenderSlot = -1;
};

}  // namespace engine
